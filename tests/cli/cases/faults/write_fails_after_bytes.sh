# Every write fails once 9000 bytes were taken, overwrites too: the loss at
# the last flush is reported, and the count cannot be patched in either.
for i in $(seq 300); do catalog_line "$i" 2 3 4 5; done > psc_aaa
FAULT_PATH=psc_aaa.mat.partial FAULT_WRITE_FAIL_AFTER=9000 starsift_with_faults psc_aaa
show_ncols psc_aaa.mat
