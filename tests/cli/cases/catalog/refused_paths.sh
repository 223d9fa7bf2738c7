# Two inputs for one section, a path that is neither a file nor a folder,
# a file whose name is no section's, a wildcard that matches nothing: all
# named, and nothing converted.
mkdir a b
catalog_line 1 2 3 4 5 > a/psc_aaa
catalog_line 1 2 3 4 5 | gzip > b/psc_aaa.gz
catalog_line 1 2 3 4 5 > 'data file'
starsift --all a b missing 'data file' 'psc_z*'
echo "status $?"
starsift --all --jobs 0
echo "status $?"
starsift --all --jobs=x
echo "status $?"
ls
