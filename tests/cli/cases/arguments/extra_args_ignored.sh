# Position 3 names the output; later arguments are ignored silently.
catalog_line 1 2 3 4 5 > in.txt
starsift psc_aaa in.txt out.mat extra more
ls
show_ncols out.mat
