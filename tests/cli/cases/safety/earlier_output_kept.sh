# A single run over a whole earlier output never leaves fewer columns under
# its name: a run that stops early on a sound input (a line too long, a
# full disk) keeps its columns beside it, in psc_aaa.mat.partial, and says
# so; one that saves no line (an empty download) leaves it as it was and
# exits 1. Where no output was there, the columns take its name.
for i in $(seq 3); do catalog_line "$i" 2 3 4 5; done > good
"$STARSIFT" psc_aaa good > /dev/null
cp psc_aaa.mat earlier.mat
{ catalog_line 1 2 3 4 5; printf '%01100d\n' 0; } > long
: > empty
while read -r what input; do
    echo "== $what"
    cp earlier.mat psc_aaa.mat
    rm -f psc_aaa.mat.partial
    starsift psc_aaa "$input"
    echo "status $?"
    cmp -s psc_aaa.mat earlier.mat && echo "psc_aaa.mat: as it was"
    [ -e psc_aaa.mat.partial ] && check_columns psc_aaa.mat.partial
    rm -f psc_aaa.mat psc_aaa.mat.partial
    "$STARSIFT" psc_aaa "$input" > /dev/null 2>&1
    echo "without an earlier output: status $?, $(check_columns psc_aaa.mat)"
done <<'TABLE'
a-line-too-long long
an-empty-download empty
TABLE
