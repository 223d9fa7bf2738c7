# The sample section shipped in examples/: its summary, its header, and the
# whole file by its checksum.
starsift psc_aaa "$EXAMPLES/psc_aaa"
show_ncols psc_aaa.mat
head -c 28 psc_aaa.mat | od -An -tx1 | sed 's/^ //'
sha256sum psc_aaa.mat
