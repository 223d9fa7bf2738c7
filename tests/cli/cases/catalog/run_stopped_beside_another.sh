# A catalog run killed (SIGKILL) or interrupted (SIGINT) in the middle of a
# section while a second run works in the same folder: the second finds
# that section held by the first as long as it lives, and converts the
# rest; a rerun after both have ended converts what the stopped run left,
# and the one after it finds all up to date, nothing but the outputs left.
# Each run stalls in a section of its choice (the fault shim), so that the
# stop lands where the case wants it.
skip_on_windows "the shell's signals do not reach a program under wine, and the fault shim is not loaded there"
need_signals_caught INT
if [ -n "${STARSIFT_NO_SHIM:-}" ]; then
    echo "skipped: the fault shim cannot be preloaded into this build ($STARSIFT_NO_SHIM)" >&2
    exit 77
fi
mkdir sections single
# psc_aaa to psc_aaf, each larger than the one before: converted from
# psc_aaf down.
letters=abcdefghijklmnopqrstuvwxyz
for i in $(seq 0 5); do
    name=psc_aa${letters:i:1}
    awk -v n=$((3000 + 1000 * i)) 'BEGIN { for (l = 1; l <= n; l++)
        printf "%d|2|0.06|0.06|90|00000010-7218103|3|0.043|0.044|38.3|4|0.058|0.059|24.1|5|0.089|0.09|16.3|AAA|222|111|000\n", l }' \
        > "sections/$name"
    "$STARSIFT" "$name" "sections/$name" "single/$name.mat" > /dev/null 2>&1
done

# Starts a catalog run in the background that stalls after the first
# 300,000 bytes of section $1 while the file $2 exists, its streams in
# $2.out and $2.err, and waits until it holds that section and has begun
# its output.
start_stalling_run() { # section stall_file
    : > "$2"
    set -m # the run keeps the default reaction to SIGINT
    FAULT_PATH=sections/$1 FAULT_READ_STALL_AFTER=300000 FAULT_STALL=$2 FAULT_SHIM_MARK=$PWD/.shim-active-$2 \
        LD_PRELOAD="$FAULT_SHIM" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$STARSIFT" --all --jobs 1 --into out sections > "$2.out" 2> "$2.err" &
    running=$!
    set +m # and no report of its end on the case's output
    local tries=0
    while [ ! -e "out/$1.mat.partial" ] && [ "$tries" -lt 600 ]; do
        sleep 0.05
        tries=$((tries + 1))
    done
    [ -e ".shim-active-$2" ] && [ -e "out/$1.mat.partial" ] && [ -e "out/$1.log.partial" ] &&
        echo "a run stalls in $1, its output and log begun"
}

while read -r signal; do
    echo "== the first run stopped by SIG$signal"
    rm -rf out
    start_stalling_run psc_aad first
    first=$running
    start_stalling_run psc_aab second
    second=$running
    kill -"$signal" "$first"
    wait "$first" 2>/dev/null
    echo "the first run: exit $?"
    rm first
    # The columns an interrupt leaves depend on how far the scan was: told
    # as N, once the report, the log and the header agree on them.
    if [ -e out/psc_aad.mat.partial ] && [ -e out/psc_aad.log ]; then
        n=$(od -An -tu4 -j8 -N4 --endian=little out/psc_aad.mat.partial | tr -d ' ')
        [ "$(sed -n 's/^psc_aad *[0-9]* *0 *\([0-9]*\)  interrupted$/\1/p' first.out)" = "$n" ] &&
            grep -q "^psc_aad: interrupted, $n lines saved\$" out/psc_aad.log &&
            grep -q "^Interrupted: out/psc_aad.mat.partial keeps the $n columns written before the stop.\$" out/psc_aad.log &&
            echo "the report, the log and the header of psc_aad.mat.partial count the same columns"
        check_columns out/psc_aad.mat.partial | sed "s/\b$n\b/N/g"
    fi
    awk -v n="${n:-0}" '$1 == "psc_aad" && $NF == "interrupted" { $2 = "N"; $4 = "N" }
        $1 == "total" && / interrupted/ { $2 = $2 - n "+N"; $4 = $4 - n "+N" }
        $1 == "psc_aad" || $1 == "total" { line = sprintf("%-16s %15s %10s %12s ", $1, $2, $3, $4)
                                           for (i = 5; i <= NF; i++) line = line " " $i; $0 = line }
        { print }' first.out >&4
    sed 's/^\(psc_aad: interrupted, \)[0-9]*/\1N/' first.err >&5
    rm second
    wait "$second" 2>/dev/null
    echo "the second run: exit $?"
    cat second.out >&4
    cat second.err >&5
    # Those it says it converted, or found up to date, are the single run's.
    while read -r s; do
        cmp -s "out/$s.mat" "single/$s.mat" && echo "$s.mat as the single run's"
    done < <(sed -n 's/^\(psc_[a-z]*\) .*  \(converted\|up to date\)$/\1/p' second.out)
    echo "left in the folder: $(cd out && ls -A | grep -v '^psc_aa[a-f][.]\(mat\|log\)$' | tr '\n' ' ')"
    [ -e out/psc_aad.log ] && tail -n +2 out/psc_aad.log | sed 's/[0-9]\{2,\}/N/'

    starsift --all --into out sections
    echo "the rerun: exit $?"
    starsift --all --into out sections
    echo "the rerun after it: exit $?"
    same=0
    while read -r s; do cmp -s "out/$s.mat" "single/$s.mat" && same=$((same + 1)); done < <(ls sections)
    echo "$same of 6 .mat files as the single run's; in the folder: $(cd out && ls -A | tr '\n' ' ')"
done <<'TABLE'
KILL
INT
TABLE
