# Arguments holding terminal controls or a newline, naming nothing that is
# there, reach no message raw, on every platform (hostile_names makes such
# files, which Windows cannot): the input of a single run, a catalog run's
# path, the values and words it refuses as options, the unknown option.
names=($'missing\e[2J' $'x\e]0;pwned\a' $'new\nline')
for name in "${names[@]}"; do
    {
        starsift psc_aaa "$name"
        starsift --all "$name"
        starsift --all --jobs "$name"
        starsift --all "-$name"
        starsift "-$name"
    } 5>>stderr
done
echo "status $?"
LC_ALL=C grep -q $'[\x01-\x09\x0b\x0c\x0e-\x1f\x7f-\xff]' stderr || echo "no control or byte outside ASCII on the error stream"
cat stderr >&5
