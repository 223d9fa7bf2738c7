# An interrupt while --all converts a section with many bad lines: its log
# (written as .log.partial, until it takes its name at the end) takes the
# warnings in blocks of whole lines as they come, and at the stop holds the
# record's first line, one warning for every bad line the report counts, in
# order, then the interrupt's report and the section's closing line, ending
# on a line's end.
# The input stalls (the fault shim) after 4 MB, so that the interrupt lands
# mid-section.
skip_on_windows "the shell's signals do not reach a program under wine; Ctrl-C comes from its console"
need_signals_caught INT
if [ -n "${STARSIFT_NO_SHIM:-}" ]; then
    echo "skipped: the fault shim cannot be preloaded into this build ($STARSIFT_NO_SHIM)" >&2
    exit 77
fi
set -m # background jobs keep the default reaction to SIGINT
seq 200000 | awk '{printf "%d|2|0.06|0.06|90|00000010-7218103|%s|0.043|0.044|38.3|4|0.058|0.059|24.1|5|0.089|0.09|16.3|AAA|222|111|000\n", $1, ($1 % 5 == 0) ? "\\N" : "3"}' > psc_aaa
: > stall
mark=$PWD/.shim-active
FAULT_PATH=psc_aaa FAULT_READ_STALL_AFTER=4000000 FAULT_STALL=stall FAULT_SHIM_MARK=$mark LD_PRELOAD="$FAULT_SHIM" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$STARSIFT" --all --jobs 1 --into out psc_aaa > report 2> progress &
pid=$!
set +m # and no report of its end on the case's output
tries=0
while [ "$( (wc -c < out/psc_aaa.log.partial) 2>/dev/null || echo 0)" -lt 65536 ] && [ "$tries" -lt 600 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
[ -e "$mark" ] && echo "the input stalled by the fault shim"
size=$(wc -c < out/psc_aaa.log.partial)
echo "while running: a block of 64 KiB or more out: $([ "$size" -ge 65536 ] && echo yes || echo no)," \
    "ending on a line's end: $([ "$(tail -c 1 out/psc_aaa.log.partial | od -An -c | tr -d ' ')" = '\n' ] && echo yes || echo no)"
kill -INT "$pid"
rm stall
wait "$pid" 2>/dev/null
echo "exit $?"
read -r _ lines bad _ outcome < <(grep '^psc_aaa ' report)
echo "report: $outcome, $([ "$lines" -lt 200000 ] && echo "fewer lines than the section's")"
# The warnings of the log: for lines 5, 10, ... in order, as many as the
# report counts bad lines; then the interrupt's two lines and the section's
# closing line, and nothing else.
awk -v bad="$bad" '
    NR == 1 { print; next }
    NR <= bad + 1 { if ($0 !~ "^Warning: Null field at line " 5 * (NR - 1) " column [0-9]+[.]$") wrong = 1; next }
    { sub(/ [0-9]+ columns/, " N columns"); sub(/, [0-9]+ lines saved$/, ", N lines saved"); print }
    END { print (wrong || NR < bad + 1) ? "the warnings: not one for each bad line" : "the warnings: one for each bad line, in order" }' \
    out/psc_aaa.log
echo "the log ends on a line's end: $([ "$(tail -c 1 out/psc_aaa.log | od -An -c | tr -d ' ')" = '\n' ] && echo yes || echo no)"
exit 0
