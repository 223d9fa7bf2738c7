# A clean conversion of a section removes the .mat.partial an earlier run
# of it left beside its .mat; a file of that name that is not starsift's
# partial file of that section is left as it is.
: > psc_aaa
starsift --all --jobs=1 --into out 4>/dev/null 5>/dev/null
echo "empty input: status $?"
ls out
catalog_line 1 2 3 4 5 > psc_aaa
starsift psc_aaa psc_aaa out/psc_aaa.mat 4>/dev/null
echo "single run: status $?"
ls out
: > psc_aab
starsift --all --jobs=1 --into out psc_aab 4>/dev/null 5>/dev/null
catalog_line 1 2 3 4 5 > psc_aab
starsift --all --jobs=1 --into out psc_aab 4>/dev/null 5>/dev/null
echo "catalog run: status $?"
printf 'my notes\n' > notes.mat.partial
starsift psc_aaa psc_aaa notes.mat 4>/dev/null
cp out/psc_aab.mat other.mat.partial
starsift psc_aaa psc_aaa other.mat 4>/dev/null
ls out notes.mat.partial other.mat.partial
