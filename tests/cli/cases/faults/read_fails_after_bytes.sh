# The input's read fails after 10000 bytes, inside line 94: the 93 lines
# before it are kept and counted, the partial line is dropped.
for i in $(seq 300); do catalog_line "$i" 2 3 4 5; done > psc_aaa
head -c 10000 psc_aaa | wc -l
FAULT_PATH=psc_aaa FAULT_READ_FAIL_AFTER=10000 starsift_with_faults psc_aaa
show_ncols psc_aaa.mat
