# A folder of sections, text and gzip: each .mat is byte for byte the single
# run's, each .log the record's first line, the single run's two streams
# in the order it prints them, then the section's line; the other file in the folder is named as skipped.
mkdir sections
for i in 1 2 3 4 5; do catalog_line "$i" 2 3 4 5; done > sections/psc_aaa
{ catalog_line 1 2 '\N' 4 5; catalog_line 2 2 3 4 5; } > sections/psc_aab
cp "$EXAMPLES/psc_aaa" sections/psc_aac
if build_reads_gzip; then gzip sections/psc_aac; fi
printf 'not a section\n' > sections/notes.txt
starsift --all --into out sections 5>progress
status=$?
for input in sections/psc_*; do
    s=$(basename "$input"); s=${s%.gz}
    "$STARSIFT" "$s" "$input" "single_$s.mat" > "single_$s.log" 2>&1
    cmp -s "out/$s.mat" "single_$s.mat" && echo "$s.mat: as the single run's"
    sed '1d;$d' "out/$s.log" | cmp -s - "single_$s.log" &&
        echo "$s.log: $(head -n 1 "out/$s.log" | tr -d '\r'), the single run's streams, then: $(tail -n 1 "out/$s.log" | tr -d '\r')"
done
ls out
tr -d '\r' < progress | tr '\\' / | sort # Windows joins the folder with a backslash
exit $status
