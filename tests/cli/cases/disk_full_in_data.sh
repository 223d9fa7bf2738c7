# The disk fills up inside the column data: the header counts only the whole
# columns that reached the file, and the run fails.
for i in $(seq 300); do catalog_line "$i" 2 3 4 5; done > psc_aaa
FAULT_PATH=psc_aaa.mat FAULT_DISK_FULL_AT=5000 starsift_with_faults psc_aaa
status=$?
show_ncols psc_aaa.mat
tail -c +29 psc_aaa.mat | head -c 4960 | od -An -tf8 -w40 -v --endian=little | awk '{print $1}' | uniq -c | wc -l
exit $status
