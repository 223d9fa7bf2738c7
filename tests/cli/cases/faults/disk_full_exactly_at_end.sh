# A disk with room for exactly the whole file: nothing is lost.
for i in $(seq 300); do catalog_line "$i" 2 3 4 5; done > psc_aaa
FAULT_PATH=psc_aaa.mat.partial FAULT_DISK_FULL_AT=12028 starsift_with_faults psc_aaa
show_ncols psc_aaa.mat
