# Zero bytes after the last member are padding (tapes, some downloads), as
# gzip -d takes them: the section converts as without them.
requires_gzip_build
for i in $(seq 20); do catalog_line "$i" 2 3 4 5; done | gzip > psc_aaa.gz
head -c 4096 /dev/zero >> psc_aaa.gz
gzip -t psc_aaa.gz 2>&1 && echo "gzip -t accepts it"
starsift psc_aaa psc_aaa.gz
show_ncols psc_aaa.mat
