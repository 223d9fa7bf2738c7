# A gzip section, of two members split inside a line, converts exactly as
# its text: the same summary, warnings and bytes.
requires_gzip_build
head -c 50000 "$EXAMPLES/psc_aaa" | gzip > psc_aaa.gz
tail -c +50001 "$EXAMPLES/psc_aaa" | gzip >> psc_aaa.gz
starsift psc_aaa psc_aaa.gz from_gzip.mat
"$STARSIFT" psc_aaa "$EXAMPLES/psc_aaa" from_text.mat >/dev/null 2>&1
cmp from_gzip.mat from_text.mat && echo "the output equals the text's, byte for byte"
