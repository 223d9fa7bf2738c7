# Closing the output is where its last bytes land: a failure there is fatal.
catalog_line 1 2 3 4 5 > psc_aaa
FAULT_PATH=psc_aaa.mat.partial FAULT_CLOSE_FAILS=1 starsift_with_faults psc_aaa
show_ncols psc_aaa.mat
