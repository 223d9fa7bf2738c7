# Source and destination swapped, with an earlier output present: the
# MAT-file given as the input is refused, and neither the download nor the
# text section named as the output is touched.
requires_gzip_build
for i in 1 2 3; do catalog_line "$i" 2 3 4 5; done > psc_aaa
gzip -c psc_aaa > psc_aaa.gz
starsift psc_aaa psc_aaa psc_aaa.mat >/dev/null
cp psc_aaa psc_aaa.before; cp psc_aaa.gz psc_aaa.gz.before; cp psc_aaa.mat psc_aaa.mat.before
starsift psc_aaa psc_aaa.mat psc_aaa.gz; echo "status $?"
starsift psc_aaa psc_aaa.mat psc_aaa; echo "status $?"
# The output swapped alone: a section named where the output goes.
starsift psc_aaa psc_aaa.gz psc_aaa; echo "status $?"
for f in psc_aaa psc_aaa.gz psc_aaa.mat; do cmp -s "$f" "$f.before" && echo "$f unchanged"; done
