# On Windows, where "\" separates folders, a folder given with a "\" at its
# end is refused as a folder, as the input and as the output, as it is with
# a "/"; an output named as a folder that does not exist is not made.
only_on_windows 'elsewhere "\" is a character of a file name'
mkdir indir outdir
catalog_line 1 2 3 4 5 > psc_aaa
# shellcheck disable=SC2089 # a backslash ends each word, meant
for paths in 'indir\' 'psc_aaa outdir\' 'psc_aaa newdir\' 'indir\ outdir\'; do
    echo "== psc_aaa $paths"
    # shellcheck disable=SC2086,SC2090 # the paths as typed, split at spaces
    starsift psc_aaa $paths
    echo "status $?"
done
ls
