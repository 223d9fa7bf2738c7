# A folder named after the section is no file of that name: the download's
# own name, <section>.gz, is read as where nothing has the section's name.
requires_gzip_build
mkdir psc_aaa
catalog_line 1 2 3 4 5 | gzip > psc_aaa.gz
starsift psc_aaa
show_ncols psc_aaa.mat
