# A full disk in the catalog run, for the section's .mat.partial and for
# its .log: the outcome names the file that could not be written and the
# system's reason; a log cut short keeps only whole lines; the section is
# to be rerun, not fetched again.
for i in $(seq 3000); do catalog_line "$i" 2 3 4 5; done > psc_aaa
for i in $(seq 300); do catalog_line "$i" 2 '\N' 4 5; done >> psc_aaa
while read -r file full_at; do
    echo "== $file full at $full_at bytes"
    rm -rf out
    FAULT_PATH=$file FAULT_DISK_FULL_AT=$full_at starsift_with_faults --all --into out psc_aaa 5>progress
    echo "status $?"
    cat progress >&5 # the program's own stream, CR LF and all
    echo "log: $(wc -c < out/psc_aaa.log) bytes, $(grep -c '' out/psc_aaa.log) lines, ends with a newline: $(tail -c 1 out/psc_aaa.log | od -An -c | tr -d ' ')"
    tr -d '\r' < out/psc_aaa.log | grep -v '^Warning: Null field'
    ls out
done <<'TABLE'
out/psc_aaa.mat.partial 60000
out/psc_aaa.log 1000
TABLE
