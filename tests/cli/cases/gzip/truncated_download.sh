# A download cut short: the damage is reported, then the failed read, and
# the columns before it are kept and counted; exit status 1.
requires_gzip_build
for i in $(seq 2000); do catalog_line "$i" 2 3 4 5; done | gzip > psc_aaa.gz
head -c 3000 psc_aaa.gz > cut.gz
starsift psc_aaa cut.gz
check_columns psc_aaa.mat
