# A real full disk (a 1 MiB filesystem of its own): the run stops, the file
# is cut back to the whole columns its header counts, takes the output's
# name, as the message says, and libmatio loads it.
skip_on_windows "no filesystem of its own can be mounted from there"
need_matio
if [ "$(id -u)" != 0 ] || ! mkdir disk || ! mount -t tmpfs -o size=1m starsift-test disk 2>/dev/null; then
    echo "skipped: a small filesystem cannot be mounted here (root and mount are needed)" >&2
    exit 77
fi
trap 'umount disk' EXIT
seq 40000 | while read -r i; do catalog_line "$i" 2 3 4 5; done > psc_aaa
starsift psc_aaa psc_aaa disk/psc_aaa.mat 5>err
echo "status $?"
sed 's/[0-9]\{4,\}/N/g' err >&5
check_columns disk/psc_aaa.mat | sed 's/[0-9]\{4,\}/N/g'
size=$(wc -c < disk/psc_aaa.mat)
echo "size is the header, the name and whole columns: $([ $(((size - 28) % 40)) = 0 ] && echo yes || echo no)"
matio_loads disk/psc_aaa.mat | sed 's/[0-9]\{4,\}/N/g'
