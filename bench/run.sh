#!/usr/bin/env bash
# Throughput benchmark: times wc -l, starsift and the pandas + scipy peer on
# one generated section (page cache warm), checks the peer's matrix equals
# starsift's, measures peak memory and instructions per line, and prints a
# table. Then times 8 sections converted at once against one.
#
#   bench/run.sh [lines]        (default 1500000; installs what it needs)
#   STARSIFT_BENCH_RUNS=N       timed runs per command (default 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-1500000}
runs=${STARSIFT_BENCH_RUNS:-10}
build=$root/build-bench
work=$build/work
mkdir -p "$work"

"$root/tools/install_deps.sh" hyperfine valgrind time python3-pandas python3-scipy

echo "== building (Release)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
starsift=$build/starsift

section() { # lines -> path of a generated section with that many lines
    local path=$work/psc_$1
    [ -s "$path" ] || "$build/gen_section" "$1" > "$path"
    echo "$path"
}
big=$(section "$lines")
small=$(section 10000)
counted=$(section 200000)
bytes=$(stat -c %s "$big")
# The same section with every null marker made a 0, so that no line is bad:
# the difference to the real one is what the warnings cost (one write of the
# error stream each).
clean=${big}_no_bad_lines
[ -s "$clean" ] || sed 's/\\N/0/g' "$big" > "$clean"
warnings=$("$starsift" psc_bench "$big" "$work/starsift.mat" 2>&1 >/dev/null | wc -l)
echo "== section: $lines lines, $bytes bytes, $warnings warnings"
cat "$big" "$clean" > /dev/null

hyperfine --warmup 2 --runs "$runs" --export-json "$work/times.json" --style basic \
    -n "wc -l" "wc -l $big" \
    -n starsift "$starsift psc_bench $big $work/starsift.mat" \
    -n "starsift, no bad lines" "$starsift psc_bench $clean $work/clean.mat" \
    -n "pandas + scipy" "/usr/bin/python3 $root/bench/peer.py psc_bench $big $work/peer.mat" \
    >/dev/null 2>&1

echo "== peer's matrix against starsift's"
/usr/bin/python3 "$root/bench/compare.py" "$work/starsift.mat" "$work/peer.mat"

peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
rss_small=$(peak_kib "$starsift" psc_bench "$small" "$work/small.mat" 2>/dev/null)
rss_big=$(peak_kib "$starsift" psc_bench "$big" "$work/big.mat" 2>/dev/null)

valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    "$starsift" psc_bench "$counted" "$work/counted.mat" >/dev/null 2>"$work/callgrind.log" || true
instructions=$(sed -n 's/^summary: *//p' "$work/callgrind.out")

/usr/bin/python3 - "$work/times.json" "$bytes" "$lines" "$rss_small" "$rss_big" "$instructions" <<'PY'
import json, sys
times, size, lines, rss_small, rss_big, instructions = sys.argv[1:]
size, lines = int(size), int(lines)
results = {r["command"]: r for r in json.load(open(times))["results"]}
wc = results["wc -l"]["median"]
peer = results["pandas + scipy"]["median"]
print()
print(f"| command | median s | MB/s | lines/s | x wc -l | peer / this |")
print(f"|---|---|---|---|---|---|")
for name, r in results.items():
    t = r["median"]
    print(f"| {name} | {t:.3f} | {size / t / 1e6:.0f} | {lines / t / 1e6:.2f} M | {t / wc:.2f} | {peer / t:.1f} |")
print()
print(f"starsift peak RSS: {int(rss_small) / 1024:.1f} MiB on 10,000 lines, {int(rss_big) / 1024:.1f} MiB on {lines:,} lines")
print(f"starsift instructions per line (callgrind, 200,000 lines): {int(instructions) / 200000:.0f}")
PY

# This machine's speed can drift between hyperfine's blocks of runs, so the
# ratios are also taken from runs made back to back, pair by pair.
seconds() { /usr/bin/time -o "$work/time.txt" -f %e "$@" >/dev/null 2>&1; cat "$work/time.txt"; }
paired_ratio() { # runs pairs -> median of (second command / first command)
    local pairs=$1; shift
    local first=$1 second=$2 i
    for i in $(seq "$pairs"); do
        a=$(seconds bash -c "$first"); b=$(seconds bash -c "$second")
        echo "$b $a" | awk '{ printf "%.4f\n", $1 / $2 }'
    done | sort -n | awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }'
}
echo
echo "back-to-back pairs, median ratio:"
echo "  starsift / wc -l: $(paired_ratio 10 "wc -l $big" "$starsift psc_bench $big $work/starsift.mat")"
echo "  pandas + scipy / starsift: $(paired_ratio 3 "$starsift psc_bench $big $work/starsift.mat" \
    "/usr/bin/python3 $root/bench/peer.py psc_bench $big $work/peer.mat")"

echo
echo "== 8 sections at once (xargs -P 8) against one"
for i in 1 2 3 4 5 6 7 8; do ln -sf "$big" "$work/psc_par$i"; done
hyperfine --warmup 1 --runs 3 --style basic \
    -n "one section" "cd $work && $starsift psc_par1" \
    -n "8 sections, xargs -P 8" "cd $work && printf 'psc_par%s\n' 1 2 3 4 5 6 7 8 | xargs -P 8 -n 1 $starsift" \
    2>&1 | grep -E "Time|±|one section|8 sections|faster" || true
