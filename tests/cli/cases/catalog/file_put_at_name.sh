# A file put at the .mat's or the .log's name while the section converts
# is not replaced: each name is looked at again before its file takes it.
# The run stalls in the section's input (the fault shim) until the case has
# put the user's file in place. The .mat's is refused as where it was found
# at the start, its .mat.partial removed; the .log's too, the run's log left
# beside it. The user's file stays byte for byte.
skip_on_windows "the fault shim is not loaded there"
if [ -n "${STARSIFT_NO_SHIM:-}" ]; then
    echo "skipped: the fault shim cannot be preloaded into this build ($STARSIFT_NO_SHIM)" >&2
    exit 77
fi
mkdir sections
seq 6000 | awk '{printf "%d|2|0.06|0.06|90|00000010-7218103|3|0.043|0.044|38.3|4|0.058|0.059|24.1|5|0.089|0.09|16.3|AAA|222|111|000\n", $1}' \
    > sections/psc_aaa
echo "user's important notes" > user.copy
while read -r suffix; do
    echo "== the user's file at out/psc_aaa$suffix"
    rm -rf out
    : > stall
    FAULT_PATH=sections/psc_aaa FAULT_READ_STALL_AFTER=300000 FAULT_STALL=stall FAULT_SHIM_MARK=$PWD/.shim-active \
        LD_PRELOAD="$FAULT_SHIM" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$STARSIFT" --all --jobs 1 --into out sections >&4 2>&5 &
    pid=$!
    while [ ! -e out/psc_aaa.mat.partial ] && kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    cp user.copy "out/psc_aaa$suffix"
    [ -e .shim-active ] && [ -e out/psc_aaa.mat.partial ] && [ -e out/psc_aaa.log.partial ] &&
        cmp -s "out/psc_aaa$suffix" user.copy && echo "staged: the section stalls, its output begun, the user's file in place"
    rm stall .shim-active
    wait "$pid"
    echo "exit $?"
    cmp -s "out/psc_aaa$suffix" user.copy && echo "out/psc_aaa$suffix: the user's file, byte for byte"
    echo "in out: $(cd out && ls -A | tr '\n' ' ')"
    [ -e out/psc_aaa.mat ] && [ "$suffix" = .log ] && check_columns out/psc_aaa.mat
    for log in out/psc_aaa.log out/psc_aaa.log.partial; do
        if [ "$log" != "out/psc_aaa$suffix" ] && [ -e "$log" ]; then
            echo "-- $log:"
            tail -n +2 "$log"
        fi
    done
done <<'TABLE'
.mat
.log
TABLE
