# A folder given with a separator at its end, as shells complete it, is
# refused as a folder, as the input and as the output; so is an output
# named as a folder that does not exist, which is not made. The good
# output of an earlier run stays as it was.
mkdir indir outdir
catalog_line 1 2 3 4 5 > psc_aaa
echo "keep me" > psc_aaa.mat
for paths in 'indir/' 'psc_aaa outdir/' 'psc_aaa newdir/' 'indir/ outdir/'; do
    echo "== psc_aaa $paths"
    # shellcheck disable=SC2086 # the paths as typed, split at spaces
    starsift psc_aaa $paths
    echo "status $?"
done
ls
cat psc_aaa.mat
