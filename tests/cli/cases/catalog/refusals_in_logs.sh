# The refusals a section's run makes in the catalog run (an input that is a
# MAT-file, a file of the user's where the partial output goes) end in its
# log without the single run's usage, which the catalog run does not take.
catalog_line 1 2 3 4 5 > line
"$STARSIFT" psc_aaa line psc_aaa > /dev/null
catalog_line 1 2 3 4 5 > psc_aab
mkdir out
printf 'notes\n' > out/psc_aab.mat.partial
starsift --all --jobs 1 --into out 5>/dev/null
echo "status $?"
for log in out/psc_aaa.log out/psc_aab.log; do
    echo "== $log"
    tr -d '\r' < "$log"
done
grep -l 'starsift <section_name>' out/*.log || echo "no log gives the single run's usage"
