# Bytes after the last member that begin no member are damage, not the end.
requires_gzip_build
catalog_line 1 2 3 4 5 | gzip > psc_aaa.gz
printf 'junk' >> psc_aaa.gz
starsift psc_aaa psc_aaa.gz
show_ncols psc_aaa.mat
