# --all under a file-size limit (ulimit -f) that one section's output
# passes: that section fails with the write's reason and its partial file
# is removed, the other is converted, the table is printed, and no lock
# file is left. A rerun without the limit converts the failed section and
# finds the other up to date.
need_file_size_limit 64
mkdir sections
for i in $(seq 3000); do catalog_line "$i" 2 3 4 5; done > sections/psc_aaa
for i in $(seq 5); do catalog_line "$i" 2 3 4 5; done > sections/psc_aab
starsift_with_file_size_limit 64 --all --into out sections 5>progress
echo "under the limit: status $?"
tr -d '\r' < progress | tr '\\' / | sort
ls -A out
tr -d '\r' < out/psc_aaa.log
starsift --all --into out sections 5>progress
echo "without the limit: status $?, psc_aaa.mat: $(check_columns out/psc_aaa.mat)"
tr -d '\r' < progress | tr '\\' / | sort
ls -A out
