# The summary cannot be written to a full device: the output file is still
# finished, then the failure is reported, exit 1. So too for the help text.
starsift --help 4>/dev/full
echo "help: status $?"
for i in $(seq 5); do catalog_line "$i" 2 3 4 5; done > psc_aaa
starsift psc_aaa psc_aaa full.mat 4>/dev/full
echo "status $?, $(check_columns full.mat)"
