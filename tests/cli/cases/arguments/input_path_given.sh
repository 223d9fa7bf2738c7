# Section name and input path: the output name and the matrix name still
# come from the section name.
catalog_line 1 2 3 4 5 > data.txt
starsift psc_xyz data.txt
ls
show psc_xyz.mat
