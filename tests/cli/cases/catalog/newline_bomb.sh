# A small .gz that inflates to 8 MiB of newlines, eight million empty lines
# each a bad line: through --all its .log stays about 1 MiB (the first
# 1 MiB of warnings, then one line counting the rest), and the row and the
# log's summary count every line.
requires_gzip_build
head -c 8388608 /dev/zero | tr '\0' '\n' | gzip -9 > psc_aaa.gz
echo "psc_aaa.gz: under 16 KB: $([ "$(wc -c < psc_aaa.gz)" -lt 16384 ] && echo yes || echo no)," \
    "$(gzip -dc psc_aaa.gz | wc -l) lines inflated"
starsift --all --into out psc_aaa.gz
echo "exit $?"
# Its bytes as on Linux: Windows ends each line with CR LF.
tr -d '\r' < out/psc_aaa.log > log
size=$(wc -c < log)
echo "out/psc_aaa.log: 1 MiB to 1 MiB + 1 KB: $([ "$size" -ge 1048576 ] && [ "$size" -le 1049600 ] && echo yes || echo "no ($size bytes)")"
# An empty line's warning shows the newline it met, on two lines.
echo "warnings kept: $(grep -c "^' at line [0-9]* column 1[.]\$" log), for lines 1 onwards in order:" \
    "$(awk -F'[ ]' "/^' at line/ { if (\$4 != ++n) bad = 1 } END { print bad ? \"no\" : \"yes\" }" log)"
grep -v "^Warning: Unexpected character '\$" log | grep -v "^' at line [0-9]* column 1[.]\$"
ls -A out
