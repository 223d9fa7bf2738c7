# The sample section shipped in examples/: its summary and its header.
starsift psc_aaa "$EXAMPLES/psc_aaa"
status=$?
show_ncols psc_aaa.mat
head -c 28 psc_aaa.mat | od -An -tx1 | sed 's/^ //'
exit $status
