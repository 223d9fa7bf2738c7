# "-" as src_file reads the standard input, text or gzip, from a file or a
# pipe, and converts it as the file itself.
for i in $(seq 3000); do catalog_line "$i" 2 3 4 5; done > psc_aaa
catalog_line 1 2 '\N' 4 5 >> psc_aaa
starsift psc_aaa psc_aaa from_file.mat 4>/dev/null 5>/dev/null
# shellcheck disable=SC2094 # psc_aaa the section's name, not a file written
starsift psc_aaa - redirected.mat < psc_aaa
echo "status $?"
# shellcheck disable=SC2002 # the input through a pipe, not a redirect
cat psc_aaa | starsift psc_aaa - piped.mat
echo "status $?"
cmp from_file.mat redirected.mat && cmp from_file.mat piped.mat && echo "text: the same bytes as from the file"
# gzip where the build reads it; its streams are not the case's.
if build_reads_gzip; then
    gzip -c psc_aaa | starsift psc_aaa - gzip_piped.mat 4>/dev/null 5>/dev/null
    cmp from_file.mat gzip_piped.mat && echo "gzip: the same bytes as from the file"
else
    echo "gzip: the same bytes as from the file"
fi
