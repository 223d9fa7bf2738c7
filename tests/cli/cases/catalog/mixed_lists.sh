# The two lists after a mixed run: a damaged .gz and a web page saved
# under a section's name are to be fetched again; a section whose disk
# filled up is to be rerun once the cause is mended, with its reason, in
# the table, its line and its log. The fault shim fills the disk. The
# downloads lie in a folder of their own, as a user's do.
requires_gzip_build
mkdir downloads
for i in $(seq 3000); do catalog_line "$i" 2 3 4 5; done > whole
gzip -c whole > downloads/psc_aaa.gz
size=$(wc -c < downloads/psc_aaa.gz)
printf '\377' | dd of=downloads/psc_aaa.gz bs=1 seek=$((size - 8)) conv=notrunc 2>/dev/null
! gzip -t downloads/psc_aaa.gz 2>/dev/null && echo "staged: psc_aaa.gz fails its check"
printf '<!DOCTYPE html>\n<html>Not Found</html>\n' > downloads/psc_aab
cp whole downloads/psc_aac
catalog_line 1 2 3 4 5 > downloads/psc_aad
FAULT_PATH=out/psc_aac.mat.partial FAULT_DISK_FULL_AT=60000 starsift_with_faults --all --jobs 1 --into out downloads \
    5>progress
status=$?
tr -d '\r' < progress
echo "== out/psc_aac.log"
tr -d '\r' < out/psc_aac.log
check_columns out/psc_aac.mat.partial | sed 's/psc_aaa/psc_aac/'
exit $status
