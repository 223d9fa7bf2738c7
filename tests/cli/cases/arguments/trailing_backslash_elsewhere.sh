# Elsewhere than on Windows, "\" is a character of a file name: an output
# named with a "\" at its end is made as a file of that name, unless the
# name without it is a folder there, taken as a folder typed as on Windows
# (which makes nothing).
skip_on_windows 'there "\" separates folders (trailing_backslash_on_folder)'
mkdir outdir
catalog_line 1 2 3 4 5 > psc_aaa
for output in 'res\' 'outdir\'; do
    echo "== psc_aaa psc_aaa $output"
    starsift psc_aaa psc_aaa "$output"
    echo "status $?"
done
ls
show_ncols 'res\'
