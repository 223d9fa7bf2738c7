# A build without an inflater refuses compressed input before the output is
# opened; an earlier output stays as it was.
requires_build_without_gzip
catalog_line 1 2 3 4 5 | gzip > psc_aaa.gz
echo "keep me" > psc_aaa.mat
starsift psc_aaa psc_aaa.gz
cat psc_aaa.mat
