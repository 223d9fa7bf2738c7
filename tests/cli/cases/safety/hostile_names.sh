# Names holding terminal controls (a screen clear, a title set and ended by
# BEL), a newline, or bytes that are no UTF-8 reach no message raw: each is
# shown quoted, its controls and stray bytes escaped, in every message that
# names it: a catalog run's folder with such files in it (the skipped
# line; the section beside them converted), each given to it as a file, as a path that is not there and as
# --into; each as a single run's section name, input and output.
skip_on_windows "a Windows file name holds no control character"
names=($'psc_aaa\e[2J.gz' $'x\e]0;pwned\a' $'new\nline' $'bad\xffbyte')
mkdir folder
for name in "${names[@]}"; do catalog_line 1 2 3 4 5 > "folder/$name"; done
catalog_line 1 2 3 4 5 | tee psc_aaa > folder/psc_aab
echo "== the folder"
starsift --all --into out folder 5>>stderr
echo "status $?"
for i in "${!names[@]}"; do
    name=${names[$i]}
    echo "== name $((i + 1))"
    starsift --all "folder/$name" 5>>stderr; echo "as a file: status $?"
    starsift --all "missing/$name" 5>>stderr; echo "as a missing path: status $?"
    : > "$name"
    starsift --all --into "$name" psc_aaa 5>>stderr; echo "as --into on a file: status $?"
    starsift "folder/$name" 5>>stderr; echo "as the section name: status $?"
    starsift psc_aaa "missing/$name" 5>>stderr; echo "as the input: status $?"
    printf 'notes\n' > "$name"
    starsift psc_aaa psc_aaa "$name" 5>>stderr; echo "as the output: status $?"
    rm "$name"
done
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f\x80-\xff]' stderr || echo "no control or byte outside ASCII on the error stream"
cat stderr >&5
