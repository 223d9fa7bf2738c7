# A mixed folder: a damaged .gz, an HTML page, an empty file and a good
# section. Only the good one gets its .mat; the damaged one's columns are
# not kept (its partial file removed, as its log says) and its earlier .mat
# stays as it was; exit status 1.
requires_gzip_build
for i in $(seq 3000); do catalog_line "$i" 2 3 4 5; done > whole
# A wrong checksum in the trailer: the text inflates whole, then the damage shows.
gzip -c whole > psc_aaa.gz
size=$(wc -c < psc_aaa.gz)
printf '\377' | dd of=psc_aaa.gz bs=1 seek=$((size - 8)) conv=notrunc 2>/dev/null
printf '<!DOCTYPE html>\n<html>Not Found</html>\n' > psc_aab
: > psc_aac
catalog_line 1 2 3 4 5 > psc_aad
mkdir out
"$STARSIFT" psc_aaa "$EXAMPLES/psc_aaa" out/psc_aaa.mat > /dev/null 2>&1
cp out/psc_aaa.mat earlier.mat
touch -d "1 hour ago" out/psc_aaa.mat earlier.mat
starsift --all --into out 5>progress
status=$?
ls out
cmp -s out/psc_aaa.mat earlier.mat && echo "psc_aaa.mat: the earlier one, as it was"
tr -d '\r' < out/psc_aaa.log | grep -v '^Warning' | tr '\\' / # Windows joins the folder with a backslash
tr -d '\r' < progress | sort
exit $status
