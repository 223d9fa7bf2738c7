# `starsift psc_aa?` in a folder of sections: the shell gives the section
# files one after another, and nothing is converted or replaced, be they
# three (the third in the output's place) or two (the second's lines would
# go over the first's .mat, under its name).
for s in aaa aab aac; do catalog_line 1 2 3 4 5 > "psc_$s"; cp "psc_$s" "psc_$s.before"; done
starsift psc_aaa psc_aab psc_aac
echo "three: status $?"
for s in aaa aab aac; do cmp -s "psc_$s" "psc_$s.before" && echo "psc_$s unchanged"; done
ls psc_aaa.mat psc_aab.mat 2>&1 | sed 's/^ls: //'
starsift psc_aaa 4>/dev/null
cp psc_aaa.mat psc_aaa.mat.before
rm psc_aab
starsift psc_aaa psc_aac
echo "two: status $?"
cmp -s psc_aaa.mat psc_aaa.mat.before && echo "psc_aaa.mat unchanged"
