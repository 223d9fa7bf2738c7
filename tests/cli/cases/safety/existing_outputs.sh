# What an existing output may be and still be replaced: nothing, an empty
# file, a Level 4 MAT-file (one of starsift's, a partial one, one in the
# other byte order); a device. Anything else, a Level 5 MAT-file of the
# user's variables too, is left as it is, and nothing else happens.
catalog_line 1 2 3 4 5 > psc_aaa
catalog_line 9 9 9 9 9 >> earlier
catalog_line 8 8 8 8 8 >> earlier
starsift psc_aaa earlier earlier.mat >/dev/null
head -c 20 earlier.mat > partial.mat            # a run that stopped at its header
printf '\0\0\3\350\0\0\0\5\0\0\0\0\0\0\0\0\0\0\0\10psc_aaa\0' > big_endian.mat # type 1000, 5 x 0
printf 'MATLAB 5.0 MAT-file, written by another program%80s' '' > level5.mat
: > empty.mat
printf 'ra|dec\n' > notes.txt
printf '\0\0\0\0' > four_bytes.mat                 # too short for a header
for output in missing.mat empty.mat earlier.mat partial.mat big_endian.mat level5.mat notes.txt four_bytes.mat; do
    [ -e "$output" ] && cp "$output" before
    starsift psc_aaa psc_aaa "$output" >/dev/null
    status=$?
    if [ -e before ] && cmp -s "$output" before; then state="left as it was"; else state="written, $(wc -c < "$output") bytes"; fi
    echo "$output: status $status, $state"
    rm -f before
done
starsift psc_aaa psc_aaa /dev/null; echo "/dev/null: status $?"
