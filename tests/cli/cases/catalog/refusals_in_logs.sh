# The refusals of the catalog run end without the single run's usage,
# which the catalog run does not take: an input that is a MAT-file, in the
# section's log; a file of the user's where the partial output goes, on the
# error stream before anything is converted, the section then left without
# a log.
catalog_line 1 2 3 4 5 > line
"$STARSIFT" psc_aaa line psc_aaa > /dev/null
catalog_line 1 2 3 4 5 > psc_aab
mkdir out
printf 'notes\n' > out/psc_aab.mat.partial
"$STARSIFT" --all --jobs 1 --into out psc_aaa psc_aab > /dev/null 2> err
echo "status $?"
echo "== the error stream"
tr -d '\r' < err
echo "== out/psc_aaa.log"
tr -d '\r' < out/psc_aaa.log
[ -e out/psc_aab.log ] || echo "no out/psc_aab.log"
grep -l 'starsift <section_name>' err out/*.log || echo "no message gives the single run's usage"
