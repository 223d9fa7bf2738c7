# A file-size limit (ulimit -f) below the output's size: the write past it
# fails as on a full disk, with the system's reason, and does not end the
# process. The whole columns written before it take the output's name, and
# neither the partial file nor the folder's lock file is left. A second run
# under the limit leaves that output as it was and keeps its columns
# beside it; a run without the limit then converts the whole input.
need_file_size_limit 64
for i in $(seq 3000); do catalog_line "$i" 2 3 4 5; done > psc_aaa
starsift_with_file_size_limit 64 psc_aaa psc_aaa out.mat
echo "under the limit: status $?, $(check_columns out.mat)"
ls -A
starsift_with_file_size_limit 64 psc_aaa psc_aaa out.mat
echo "again under the limit: status $?, out.mat: $(check_columns out.mat); out.mat.partial: $(check_columns out.mat.partial)"
ls -A
starsift psc_aaa psc_aaa out.mat
echo "without the limit: status $?, $(check_columns out.mat)"
ls -A
