# A catalog run into a disk too small for its sections (a 1 MiB filesystem
# of its own): the section that fills it names the file that did not fit,
# no section is started after it, the line after the report tells what the
# sections left need, and no .mat.partial stays. On a bigger disk the
# rerun converts them all, refusing none of the files the full disk left,
# and every log is whole.
skip_on_windows "no filesystem of its own can be mounted from there"
if [ "$(id -u)" != 0 ] || ! mkdir disk || ! mount -t tmpfs -o size=1m starsift-test disk 2>/dev/null; then
    echo "skipped: a small filesystem cannot be mounted here (root and mount are needed)" >&2
    exit 77
fi
trap 'umount disk' EXIT
mkdir sections
# 600 KB, 560 KB, 520 KB and 480 KB of columns, converted in that order.
letters=abcd
for i in 0 1 2 3; do
    name=psc_aa${letters:i:1}
    awk -v n=$((15000 - 1000 * i)) 'BEGIN { for (l = 1; l <= n; l++)
        printf "%d|2|0.06|0.06|90|00000010-7218103|3|0.043|0.044|38.3|4|0.058|0.059|24.1|5|0.089|0.09|16.3|AAA|222|111|000\n", l }' \
        > "sections/$name"
done
starsift --all --jobs 1 --into disk sections
echo "on 1 MiB: exit $?, on the disk: $(ls -A disk | tr '\n' ' ')"
mount -o remount,size=8m disk
echo "the disk remounted with 8 MiB: $(df -k disk | awk 'NR == 2 { print $2 }') KiB"
starsift --all --jobs 1 --into disk sections
echo "on 8 MiB: exit $?, on the disk: $(ls -A disk | tr '\n' ' ')"
while read -r s; do
    printf '%s.log: ' "$s"
    awk -v s="$s" 'NR == 1 { first = $0 } { before = last; last = $0 }
        END { print (first == "starsift log, record 2, section " s && before ~ /^[0-9]+ lines saved[.]$/ &&
                     last ~ "^" s ": converted, [0-9]+ lines saved$") ? "whole" : "not whole" }' "disk/$s.log"
done < <(ls sections)
