# The two lists after a mixed run: a damaged .gz and a web page saved
# under a section's name are to be fetched again; a section whose disk
# filled up is to be rerun once the cause is mended, with its reason, in
# the table, its line and its log, its partial file removed. The fault shim
# fills the disk as the last section (the smallest) is written. The
# downloads lie in a folder of their own, as a user's do.
requires_gzip_build
mkdir downloads
for i in $(seq 3000); do catalog_line "$i" 2 3 4 5; done > whole
gzip -c whole > downloads/psc_aaa.gz
size=$(wc -c < downloads/psc_aaa.gz)
printf '\377' | dd of=downloads/psc_aaa.gz bs=1 seek=$((size - 8)) conv=notrunc 2>/dev/null
! gzip -t downloads/psc_aaa.gz 2>/dev/null && echo "staged: psc_aaa.gz fails its check"
{ printf '<!DOCTYPE html>\n<html>'; for i in $(seq 100); do printf '<p>Not Found</p>\n'; done; printf '</html>\n'; } > downloads/psc_aab
cp whole downloads/psc_aac
for i in 1 2; do catalog_line "$i" 2 3 4 5; done > downloads/psc_aad
FAULT_PATH=out/psc_aad.mat.partial FAULT_DISK_FULL_AT=70 starsift_with_faults --all --jobs 1 --into out downloads \
    5>progress
status=$?
tr -d '\r' < progress
echo "== out/psc_aad.log"
tr -d '\r' < out/psc_aad.log
ls out
exit $status
