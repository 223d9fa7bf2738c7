# A section's .log cut short anywhere (as a crash or a full disk leaves
# it): at each of its line ends, inside its lines, inside its first line,
# down to nothing. The rerun knows it for the program's own in each case:
# it converts the section again, never refusing the log, and leaves a
# whole log; only the whole log finds the section up to date.
{ catalog_line 1 2 3 4 5; catalog_line 2 2 '\N' 4 5; catalog_line 3 2 3 4 5; printf '4|2\n'; catalog_line 5 2 3 4 5; } > psc_aaa
"$STARSIFT" --all --into out psc_aaa > /dev/null 2>&1
cp out/psc_aaa.log whole.log
cp out/psc_aaa.mat whole.mat
echo "the log: $(grep -c '' whole.log) lines"
size=$(wc -c < whole.log)
# The cuts, named by what they keep, whatever the line ends' bytes: nothing,
# a part of the first line, each line's end, half of each later line, all
# but the last newline.
cuts() {
    echo "0 nothing"
    echo "1 its first byte"
    echo "20 20 bytes of line 1"
    LC_ALL=C awk '{ start = end; end += length($0) + 1 }
        NR == 2 { printf "%d line 1 and half of line 2\n", start + int(length($0) / 2) }
        NR > 2 { printf "%d lines 1 to %d and half of line %d\n", start + int(length($0) / 2), NR - 1, NR }
        NR == 1 { print end " line 1" }
        NR > 1 && end < total { printf "%d lines 1 to %d\n", end, NR }
        end == total { printf "%d all but its last newline\n%d the whole log\n", end - 1, end }' total="$size" whole.log
}
while read -r at where; do
    cp whole.log out/psc_aaa.log
    truncate -s "$at" out/psc_aaa.log
    [ "$(wc -c < out/psc_aaa.log)" = "$at" ] || echo "the log was not cut to $at bytes"
    "$STARSIFT" --all --into out psc_aaa > report 2> progress
    status=$?
    outcome=$(tr -d '\r' < report | sed -n 's/^psc_aaa .*  //p')
    if cmp -s out/psc_aaa.log whole.log && cmp -s out/psc_aaa.mat whole.mat; then after="the log whole again, the .mat the same"
    else after="the log or the .mat not as before"; fi
    echo "kept $where: exit $status, $outcome; $after; other files: $(ls -A out | grep -vc '^psc_aaa[.]\(mat\|log\)$')"
done < <(cuts)
