# File faults in the catalog run, for the section's .mat.partial, its .log
# and its input: the outcome names what could not be done and the system's
# reason, in the table and the section's line; a log cut short keeps only
# whole lines; the section is to be rerun, not fetched again.
for i in $(seq 3000); do catalog_line "$i" 2 3 4 5; done > psc_aaa
for i in $(seq 300); do catalog_line "$i" 2 '\N' 4 5; done >> psc_aaa
while read -r fault file value; do
    echo "== $fault=$value for $file"
    rm -rf out
    export "$fault=$value"
    FAULT_PATH=$file starsift_with_faults --all --into out psc_aaa 5>progress
    echo "status $?"
    unset "$fault"
    cat progress >&5 # the program's own stream, CR LF and all
    echo "log: $(wc -c < out/psc_aaa.log) bytes, $(grep -c '' out/psc_aaa.log) lines, ends with a newline: $(tail -c 1 out/psc_aaa.log | od -An -c | tr -d ' ')"
    tr -d '\r' < out/psc_aaa.log | grep -v '^Warning: Null field'
    ls out
done <<'TABLE'
FAULT_DISK_FULL_AT out/psc_aaa.mat.partial 60000
FAULT_DISK_FULL_AT out/psc_aaa.log.partial 1000
FAULT_READ_FAIL_AFTER psc_aaa 70000
TABLE
