# A disk that fills up at several points of a 1.2 MB output (the stream
# writes it in 1 MiB pieces): before the first column, inside the first
# piece, at its end, inside the last piece, one byte short, and with room
# for exactly the whole file. Wherever the count is patched, the file holds
# at least that many whole columns, and they are the first lines in order.
# Each run's streams are shown with the probe, beside its point. Each run
# starts without an output (the columns take the output's name); a last
# one, over a whole earlier output, leaves it as it was and keeps its
# columns beside it.
for i in $(seq 30000); do catalog_line "$i" 2 3 4 5; done > psc_aaa
for full_at in 28 100 524288 1048576 1048600 1199999 1200027 1200028; do
    echo "== disk full at $full_at"
    rm -f psc_aaa.mat
    FAULT_PATH=psc_aaa.mat.partial FAULT_DISK_FULL_AT=$full_at starsift_with_faults psc_aaa 4>out 5>err
    echo "exit $?, $(check_columns psc_aaa.mat)"
    sed 's/^/  stdout: /' out
    sed 's/^/  stderr: /' err
done
"$STARSIFT" psc_aaa > /dev/null
cp psc_aaa.mat whole.mat
echo "== disk full at 524288, over a whole earlier output"
FAULT_PATH=psc_aaa.mat.partial FAULT_DISK_FULL_AT=524288 starsift_with_faults psc_aaa 4>out 5>err
echo "exit $?, $(check_columns psc_aaa.mat.partial)"
cmp -s psc_aaa.mat whole.mat && echo "psc_aaa.mat: as it was"
sed 's/^/  stderr: /' err
