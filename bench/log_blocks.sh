#!/usr/bin/env bash
# The catalog run's logs: how many writes they cost and what processor time.
# Generates sections with many warnings (gen_section's null magnitudes),
# counts with strace the writes of `starsift --all` on one of about 3,000
# warnings (those to its .log, and all others), and times `--all` on a
# folder of warning-heavy sections in interleaved rounds, wall and processor
# time. STARSIFT_BENCH_BEFORE=PATH adds another build's rows (one that
# flushes the log after every warning, for a before-and-after).
#
#   bench/log_blocks.sh [sections] [lines]   (defaults: 8 sections of 1000000 lines,
#                                            2 % null magnitudes per band)
#   STARSIFT_BENCH_RUNS=N                    rounds (default 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sections=${1:-8}
lines=${2:-1000000}
runs=${STARSIFT_BENCH_RUNS:-5}
build=$root/build-bench
work=$build/log-blocks
"$root/tools/install_deps.sh" strace python3
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" -j 4 >/dev/null
mkdir -p "$work/one" "$work/folder"

# About 3,000 warnings: 100,000 lines, 1 % null magnitudes per band.
[ -s "$work/one/psc_aaa" ] || "$build/gen_section" 100000 5 1 > "$work/one/psc_aaa"
for i in $(seq "$sections"); do
    name=psc_a$(printf "%02d" "$i" | tr 0-9 a-j)
    [ -s "$work/folder/$name" ] || "$build/gen_section" "$lines" "$((100 + i))" 2 > "$work/folder/$name"
done

writes() { # starsift -> "log writes, other writes, warnings"
    rm -rf "$work/out-one"
    strace -f -e trace=write -o "$work/strace.txt" "$1" --all --into "$work/out-one" "$work/one" >/dev/null 2>&1
    local log_fd
    log_fd=$(strace -f -e trace=openat -o /dev/stdout "$1" --all --force --into "$work/out-one" "$work/one" 2>/dev/null |
        sed -n 's/.*psc_aaa\.log".* = \([0-9]*\)$/\1/p' | head -1)
    echo "$(grep -c "write($log_fd," "$work/strace.txt") writes to the .log," \
        "$(grep -c 'write(' "$work/strace.txt") in all," \
        "$(grep -c '^Warning' "$work/out-one/psc_aaa.log") warnings"
}
echo "== strace -f -e trace=write starsift --all on one section"
echo "this build: $(writes "$build/starsift")"
[ -z "${STARSIFT_BENCH_BEFORE:-}" ] || echo "before:     $(writes "$STARSIFT_BENCH_BEFORE")"
echo "warnings a section of the folder: $(grep -c '^Warning' <("$build/starsift" psc_aaa "$work/folder/psc_aab" \
    /dev/null 2>&1 >/dev/null) || true)"

commands=("blocks=$build/starsift --all --force --into $work/out $work/folder")
[ -z "${STARSIFT_BENCH_BEFORE:-}" ] ||
    commands+=("flushed=$STARSIFT_BENCH_BEFORE --all --force --into $work/out $work/folder" --ratio "blocks/flushed" blocks flushed)
echo "== --all on $sections sections of $lines lines, $runs interleaved rounds"
/usr/bin/python3 "$root/bench/interleaved.py" "$runs" "${commands[@]}"
echo "== on one processor (taskset -c 0)"
for i in "${!commands[@]}"; do
    case ${commands[$i]} in blocks=* | flushed=*) commands[i]="${commands[$i]%%=*}=taskset -c 0 ${commands[$i]#*=}" ;; esac
done
/usr/bin/python3 "$root/bench/interleaved.py" "$runs" "${commands[@]}"
