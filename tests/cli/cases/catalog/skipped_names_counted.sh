# The files of a folder whose names are no section's are skipped with one
# line, however many: their count and the first three, in the order of
# their names; the section among them is converted. Two files are both
# named, without "...".
mkdir many two
catalog_line 1 2 3 4 5 | tee many/psc_aaa > two/psc_aaa
for name in a.txt b.txt notes psc_aaa.txt psc_AAB README 'x y' z1 z2 z3 z4 z5; do : > "many/$name"; done
: > two/a.txt
: > two/b.txt
starsift --all --into out many
echo "status $?"
starsift --all --into out --force two
echo "status $?"
