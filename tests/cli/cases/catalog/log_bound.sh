# Sections of bad lines by the ten thousand: a .log keeps, after the
# record's first line, the first 1 MiB of warnings, exactly as the single
# run prints them, then one line
# counting the rest by kind, after the error that ended the conversion
# where one did, then the summary and the section's line, all as they
# would be. The single run still prints every warning.
mkdir sections
# 10,000 times: an empty line, a null magnitude, three fields, a good line.
bad_lines() {
    awk -v good="$(catalog_line 1 2 3 4 5)" -v null="$(catalog_line 1 2 '\N' 4 5)" \
        'BEGIN { for (i = 0; i < 10000; i++) printf "\n%s\n1|2|3\n%s\n", null, good }'
}
bad_lines > sections/psc_aaa
{ bad_lines; printf '%01100d\n' 0; catalog_line 1 2 3 4 5; } > sections/psc_aab
starsift --all --into out sections 5>progress
status=$?
for s in psc_aaa psc_aab; do
    "$STARSIFT" "$s" "sections/$s" "single_$s.mat" 2>&1 > "single_$s.out" | tr -d '\r' > "single_$s.err"
    # Windows ends the lines with CR LF; the record's first line comes before the streams.
    tr -d '\r' < "out/$s.log" | tail -n +2 > "$s.log"
    # The lines the log has as the single run's error stream has them.
    same=$(LC_ALL=C cmp "single_$s.err" "$s.log" | sed -n 's/.*, line \([0-9]*\)$/\1/p')
    same=$((same - 1))
    echo "$s.log: $(wc -c < "$s.log") bytes; its first $(head -n "$same" "$s.log" | wc -c) bytes as the single run's," \
        "$(head -n "$same" "$s.log" | grep -c '^Warning: ') warnings of its $(grep -c '^Warning: ' "single_$s.err"); then:"
    tail -n +"$((same + 1))" "$s.log" | tr '\\' / | sed 's/^/  /' # Windows joins the folder with a backslash
    echo "single run: $(grep -c 'not written' "single_$s.err") count lines; $(tr -d '\r' < "single_$s.out" | tail -n 1)"
done
tr -d '\r' < progress | sort
exit $status
