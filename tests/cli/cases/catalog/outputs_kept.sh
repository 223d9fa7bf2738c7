# A file at an output's place that starsift did not write is left as it is,
# its section refused and the file named: a text file or a folder as the
# .mat, a Level 5 MAT-file of the user's as the .mat or the .mat.partial, the
# user's own notes as the .log. The other sections are converted.
level5() { printf 'MATLAB 5.0 MAT-file, written by the user%76s' ''; printf '\0\0\0\0\0\0\0\0\0\001IM'; }
for s in aaa aab aac aad aae aaf; do catalog_line 1 2 3 4 5 > "psc_$s"; done
touch -d '1 hour ago' psc_*
mkdir out
printf 'ra dec: my notes\n' > out/psc_aaa.mat
mkdir out/psc_aab.mat
level5 > out/psc_aac.mat
level5 > out/psc_aad.mat.partial
printf 'observing log, night of the 3rd\n' > out/psc_aae.log
for f in out/psc_aaa.mat out/psc_aac.mat out/psc_aad.mat.partial out/psc_aae.log; do cp "$f" "$f.before"; done
starsift --all --jobs=1 --into out psc_aa?
status=$?
for f in out/psc_aaa.mat out/psc_aac.mat out/psc_aad.mat.partial out/psc_aae.log; do
    cmp -s "$f" "$f.before" && echo "$f: left as it was"
    rm "$f.before"
done
[ -d out/psc_aab.mat ] && echo "out/psc_aab.mat: still a folder"
ls out
exit $status
