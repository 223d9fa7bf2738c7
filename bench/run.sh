#!/usr/bin/env bash
# Throughput benchmark on what users have: a generated section as text and
# as a gzip -6 file, timed side by side in one hyperfine run (page cache
# warm), with the ratios the program aims at, peak memory and instructions
# per line. Installs what it needs.
#
#   bench/run.sh [lines]           (default 1500000)
#   STARSIFT_BENCH_RUNS=N          timed runs per command (default 10)
#   STARSIFT_BENCH_PROGRAM=PATH    time another build of starsift instead
#                                  (a build that reads no gzip input gets no
#                                  row of its own on the .gz file)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-1500000}
runs=${STARSIFT_BENCH_RUNS:-10}
build=$root/build-bench
work=$build/work
mkdir -p "$work"

"$root/tools/install_deps.sh" hyperfine valgrind time isal gzip python3-pandas python3-scipy

echo "== building (Release)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
starsift=${STARSIFT_BENCH_PROGRAM:-$build/starsift}

section() { # lines null_percent -> path of a generated section
    local path=$work/psc_$1_$2
    [ -s "$path" ] || "$build/gen_section" "$1" 1 "$2" > "$path"
    echo "$path"
}
text=$(section "$lines" 0.3)     # realistic: null magnitudes rare
stress=$(section "$lines" 2)     # stress: 2 % null per band
compressed=$text.gz
[ -s "$compressed" ] || gzip -6 -c "$text" > "$compressed"
text_bytes=$(stat -c %s "$text")
gz_bytes=$(stat -c %s "$compressed")
warnings() { "$starsift" psc_bench "$1" "$work/count.mat" 2>&1 >/dev/null | wc -l; }
echo "== realistic section: $lines lines, $text_bytes bytes, $(warnings "$text") warnings;" \
     "gzip -6: $gz_bytes bytes, $(awk -v t="$text_bytes" -v g="$gz_bytes" 'BEGIN { printf "%.2f", t / g }') to 1" \
     "(the distributed files: about 3.5 to 1)"
echo "== stress section: $(stat -c %s "$stress") bytes, $(warnings "$stress") warnings"
cat "$text" "$stress" "$compressed" > /dev/null

# A build that reads gzip keeps the one line of a compressed section.
reads_gzip=0
head -n 1 "$text" | gzip > "$work/one.gz"
"$starsift" psc_bench "$work/one.gz" "$work/one.mat" 2>/dev/null | grep -q '^1 lines saved' && reads_gzip=1

commands=(
    -n "igzip -dc .gz > /dev/null (the floor)" "igzip -dc $compressed > /dev/null"
)
[ "$reads_gzip" = 1 ] && commands+=(-n "starsift .gz" "$starsift psc_bench $compressed $work/gz.mat 2>$work/gz.err")
commands+=(
    -n "starsift <(gzip -dc .gz)" "$starsift psc_bench <(gzip -dc $compressed) $work/recipe.mat 2>$work/recipe.err"
    -n "starsift <(igzip -dc .gz)" "$starsift psc_bench <(igzip -dc $compressed) $work/irecipe.mat 2>$work/irecipe.err"
    -n "pandas + scipy, .gz" "/usr/bin/python3 $root/bench/peer.py psc_bench $compressed $work/peer_gz.mat"
    -n "wc -l" "wc -l $text"
    -n "write floor: newlines found, a column written per line" "$build/write_floor $text $work/floor.mat"
    -n "starsift, warnings to a file" "$starsift psc_bench $text $work/text.mat 2>$work/text.err"
    -n "starsift, warnings to /dev/null" "$starsift psc_bench $text $work/null.mat 2>/dev/null"
    -n "starsift, stress section" "$starsift psc_bench $stress $work/stress.mat 2>$work/stress.err"
    -n "pandas + scipy, text" "/usr/bin/python3 $root/bench/peer.py psc_bench $text $work/peer.mat"
)
hyperfine --warmup 1 --runs "$runs" --shell bash --export-json "$work/times.json" --style basic \
    "${commands[@]}" >/dev/null 2>&1

echo "== the peer's matrix against starsift's"
/usr/bin/python3 "$root/bench/compare.py" "$work/text.mat" "$work/peer.mat"
[ "$reads_gzip" = 1 ] && cmp "$work/gz.mat" "$work/text.mat" && echo "starsift .gz: the same bytes as from the text"

peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
rss_text=$(peak_kib "$starsift" psc_bench "$text" "$work/rss.mat")
rss_gz=-
[ "$reads_gzip" = 1 ] && rss_gz=$(peak_kib "$starsift" psc_bench "$compressed" "$work/rss.mat")

per_line() { # section -> instructions per line over its first 200,000 lines
    head -n 200000 "$1" > "$work/counted"
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
        "$starsift" psc_bench "$work/counted" "$work/counted.mat" >/dev/null 2>&1 || true
    sed -n 's/^summary: *//p' "$work/callgrind.out" | awk '{ printf "%.0f", $1 / 200000 }'
}

/usr/bin/python3 - "$work/times.json" "$text_bytes" "$lines" "$rss_text" "$rss_gz" \
    "$(per_line "$text")" "$(per_line "$stress")" <<'PY'
import json, sys
times, size, lines, rss_text, rss_gz, ipl_text, ipl_stress = sys.argv[1:]
size, lines = int(size), int(lines)
r = {x["command"]: x["median"] for x in json.load(open(times))["results"]}
print()
print("| command | median s | text MB/s | lines/s |")
print("|---|---|---|---|")
for name, t in r.items():
    print(f"| {name} | {t:.3f} | {size / t / 1e6:.0f} | {lines / t / 1e6:.2f} M |")
print()
floor, wc = r["igzip -dc .gz > /dev/null (the floor)"], r["wc -l"]
def ratio(what, a, b, target, better_low):
    if a not in r or b not in r:
        return
    value = r[a] / r[b]
    if target is None: # shown beside the targets, not aimed at
        print(f"| {what} | {value:.2f} | | |")
        return
    met = value <= target if better_low else value >= target
    print(f"| {what} | {value:.2f} | {'<=' if better_low else '>='} {target} | {'met' if met else 'NOT met'} |")
print("| ratio | value | target | |")
print("|---|---|---|---|")
ratio("starsift .gz / igzip floor", "starsift .gz", "igzip -dc .gz > /dev/null (the floor)", 1.15, True)
ratio("gzip recipe / starsift .gz", "starsift <(gzip -dc .gz)", "starsift .gz", 3.5, False)
ratio("pandas .gz / starsift .gz", "pandas + scipy, .gz", "starsift .gz", 6, False)
ratio("starsift text (warnings to a file) / wc -l", "starsift, warnings to a file", "wc -l", 2.5, True)
ratio("starsift text (warnings to /dev/null) / wc -l", "starsift, warnings to /dev/null", "wc -l", None, True)
ratio("stress section / wc -l", "starsift, stress section", "wc -l", None, True)
ratio("write floor / wc -l", "write floor: newlines found, a column written per line", "wc -l", None, True)
ratio("pandas text / starsift text", "pandas + scipy, text", "starsift, warnings to a file", None, False)
print()
print(f"peak RSS: text {int(rss_text) / 1024:.1f} MiB, .gz " + (f"{int(rss_gz) / 1024:.1f} MiB" if rss_gz != "-" else "-"))
print(f"instructions per line (callgrind, first 200,000 lines): realistic {ipl_text}, stress {ipl_stress}")
PY

# This machine's speed can drift between hyperfine's blocks of runs, so the
# main ratios are also taken from runs made back to back, pair by pair.
seconds() { /usr/bin/time -o "$work/time.txt" -f %e bash -c "$1" >/dev/null 2>&1; cat "$work/time.txt"; }
paired_ratio() { # pairs first second -> median of (second / first)
    local pairs=$1 first=$2 second=$3 i a b
    for i in $(seq "$pairs"); do
        a=$(seconds "$first"); b=$(seconds "$second")
        echo "$b $a" | awk '{ printf "%.4f\n", $1 / $2 }'
    done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
echo
echo "back-to-back pairs, median ratio:"
echo "  starsift text (warnings to a file) / wc -l: $(paired_ratio 10 "wc -l $text" \
    "$starsift psc_bench $text $work/text.mat 2>$work/text.err")"
if [ "$reads_gzip" = 1 ]; then
    echo "  starsift .gz / igzip floor: $(paired_ratio 6 "igzip -dc $compressed > /dev/null" \
        "$starsift psc_bench $compressed $work/gz.mat 2>$work/gz.err")"
fi
