# Wildcards the shell leaves as they are (cmd does): expanded by the
# program, and the sections they name converted.
for s in aaa aab abc; do catalog_line 1 2 3 4 5 > "psc_$s"; done
starsift --all "psc_aa?" 5>/dev/null
echo "status $?"
ls
