# `starsift psc_aa?` in a folder of text sections: the shell gives three
# sections, the third in the output's place; it is left as it is.
for s in aaa aab aac; do catalog_line 1 2 3 4 5 > "psc_$s"; cp "psc_$s" "psc_$s.before"; done
starsift psc_aaa psc_aab psc_aac
echo "status $?"
for s in aaa aab aac; do cmp -s "psc_$s" "psc_$s.before" && echo "psc_$s unchanged"; done
ls psc_aaa.mat psc_aab.mat 2>&1 | sed 's/^ls: //'
