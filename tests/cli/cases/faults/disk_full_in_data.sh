# The disk fills up inside the column data while every seventh line is
# skipped with a warning: the count names only whole columns, and they are
# the columns of the first good lines, in order.
for i in $(seq 40000); do
    if [ $((i % 7)) = 0 ]; then catalog_line "$i" 2 '\N' 4 5; else catalog_line "$i" 2 3 4 5; fi
done > psc_aaa
FAULT_PATH=psc_aaa.mat.partial FAULT_DISK_FULL_AT=600000 starsift_with_faults psc_aaa 5>err
echo "$(grep -c '^Warning: Null field at line' err) null-field warnings before the stop"
grep -v '^Warning: Null field at line' err >&5
show_ncols psc_aaa.mat
ncols=$(od -An -tu4 -j8 -N4 --endian=little psc_aaa.mat | tr -d ' ')
tail -c +29 psc_aaa.mat | head -c $((ncols * 40)) | od -An -tf8 -w40 -v --endian=little | awk '{print $1}' > got
seq 40000 | awk '$1 % 7 != 0' | head -n "$ncols" > want
cmp got want && echo "the $ncols columns are the first $ncols good lines, in order"
