# Links in the outputs' folder of --all, to files outside it: nothing
# outside the folder is written. A symbolic link at a section's .mat, .log
# or their .partial is refused and named, whatever it points to (here each
# to a file starsift could replace: the section's own output, an empty
# file; or to no file yet); a hard link at a .log, a plain file there, is replaced by a new
# file, the file outside keeping its bytes.
skip_on_windows "the links are made by the shell, which makes none that Windows follows"
mkdir sections outside out
for s in psc_aaa psc_aab psc_aac psc_aad psc_aae psc_aaf; do catalog_line 1 2 3 4 5 > "sections/$s"; done
"$STARSIFT" --all --into earlier sections > /dev/null 2>&1
cp earlier/psc_aaa.mat outside/psc_aaa.mat
cp earlier/psc_aab.mat outside/psc_aab.mat.partial
: > outside/psc_aac.log
cp earlier/psc_aad.log outside/psc_aad.log.partial
cp earlier/psc_aae.log outside/psc_aae.log
cp -R outside before
ln -s ../outside/psc_aac.log out/psc_aac.log
ln -s ../outside/psc_aab.mat.partial out/psc_aab.mat.partial
ln -s "$PWD/outside/psc_aaa.mat" out/psc_aaa.mat
ln -s ../outside/psc_aad.log.partial out/psc_aad.log.partial
ln outside/psc_aae.log out/psc_aae.log
ln -s ../outside/psc_aaf.mat out/psc_aaf.mat
[ -L out/psc_aaf.mat ] && [ ! -e out/psc_aaf.mat ] || echo "no dangling link at out/psc_aaf.mat"
for f in psc_aac.log psc_aab.mat.partial psc_aaa.mat psc_aad.log.partial; do
    [ -L "out/$f" ] && [ -e "out/$f" ] || echo "no link to a file at out/$f"
done
[ "$(stat -c %h outside/psc_aae.log)" = 2 ] || echo "no hard link at out/psc_aae.log"
# Sections newer than the earlier outputs: not up to date by them.
touch sections/*
starsift --all --jobs 1 --into out sections
echo "exit $?"
diff -r before outside > /dev/null && echo "outside: every file as it was, and no other"
while read -r f; do
    if [ -L "out/$f" ]; then echo "out/$f: still the link"
    else echo "out/$f: a file, $(stat -c %h "out/$f") link"; fi
done < <(ls -A out)
