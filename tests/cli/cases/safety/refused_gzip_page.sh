# A web page that came gzip-compressed (a server's error page, saved as the
# .gz): told by its first inflated bytes, refused before the output is
# touched.
requires_gzip_build
catalog_line 1 2 3 4 5 > good
starsift psc_aaa good psc_aaa.mat >/dev/null
cp psc_aaa.mat psc_aaa.mat.before
printf '<!DOCTYPE html>\n<html><body>404 Not Found</body></html>\n' | gzip > psc_aaa.gz
starsift psc_aaa psc_aaa.gz psc_aaa.mat
echo "status $?"
cmp -s psc_aaa.mat psc_aaa.mat.before && echo "psc_aaa.mat unchanged"
