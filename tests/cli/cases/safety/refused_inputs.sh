# Inputs that are no catalog text, told by their first bytes (inflated ones
# for gzip) before the output is touched: each refused with what it is,
# exit status 1, and the earlier good output as it was.
catalog_line 1 2 3 4 5 > good
starsift psc_aaa good psc_aaa.mat >/dev/null
cp psc_aaa.mat psc_aaa.mat.before
cp psc_aaa.mat matfile
printf '\4\42\115\30 lz4 frame' > lz4
printf '<!DOCTYPE html>\n<html><body>404 Not Found</body></html>\n' > page
printf ' \r\n\t<?xml version="1.0"?><Error>AccessDenied</Error>\n' > xml
printf '\377\376r\0a\0|\0' > utf16le
printf '\376\377\0r\0a\0|' > utf16be
inputs="matfile lz4 page xml utf16le utf16be"
for input in $inputs; do
    starsift psc_aaa "$input" psc_aaa.mat
    echo "$input: status $?"
done
cmp -s psc_aaa.mat psc_aaa.mat.before && echo "psc_aaa.mat unchanged"
