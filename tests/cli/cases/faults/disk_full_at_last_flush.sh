# The disk fills up during the last flush, after the whole input was read and
# summed up: the loss is still found, reported and not counted.
for i in $(seq 300); do catalog_line "$i" 2 3 4 5; done > psc_aaa
FAULT_PATH=psc_aaa.mat.partial FAULT_DISK_FULL_AT=12000 starsift_with_faults psc_aaa
show_ncols psc_aaa.mat
