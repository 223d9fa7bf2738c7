# With no src_file and no file named after the section, the download's own
# name, <section>.gz, is read.
requires_gzip_build
catalog_line 1 2 3 4 5 | gzip > psc_aaa.gz
starsift psc_aaa
show_ncols psc_aaa.mat
