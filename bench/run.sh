#!/usr/bin/env bash
# Throughput benchmark on what users have: a generated section as text and
# as a gzip -6 file, timed side by side in one hyperfine run (page cache
# warm), with the ratios the program aims at, peak memory and the scanning
# thread's instructions per line. Builds starsift twice, with ISA-L and with
# zlib as its inflater. Installs what it needs.
#
#   bench/run.sh [lines]           (default 1500000)
#   STARSIFT_BENCH_RUNS=N          timed runs per command (default 10)
#   STARSIFT_BENCH_BEFORE=PATH     also time another build of starsift, on
#                                  text, on one core and on the .gz (rows
#                                  "before: ..."), for a before-and-after
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-1500000}
runs=${STARSIFT_BENCH_RUNS:-10}
build=$root/build-bench
build_zlib=$root/build-bench-zlib
work=$build/work
mkdir -p "$work"

"$root/tools/install_deps.sh" hyperfine valgrind time isal pigz gzip util-linux libisal-dev zlib1g-dev \
    python3-pandas python3-scipy

echo "== building (Release): ISA-L and zlib as the inflater"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_BUILD_TOOLS=ON \
    -DSTARSIFT_GZIP=ISAL >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
cmake -S "$root" -B "$build_zlib" -DCMAKE_BUILD_TYPE=Release -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_GZIP=ZLIB >/dev/null
cmake --build "$build_zlib" -j "$(nproc)" --target starsift >/dev/null
starsift=$build/starsift
starsift_zlib=$build_zlib/starsift
before=${STARSIFT_BENCH_BEFORE:-}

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
echo "== host: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"

commands=(
    -n "igzip -dc .gz > /dev/null (the ISA-L floor)" "igzip -dc $compressed > /dev/null"
    -n "starsift .gz, ISA-L" "$starsift psc_bench $compressed $work/gz.mat 2>$work/gz.err"
    -n "pigz -dc .gz > /dev/null (the zlib floor)" "pigz -dc $compressed > /dev/null"
    -n "starsift .gz, zlib" "$starsift_zlib psc_bench $compressed $work/zgz.mat 2>$work/zgz.err"
    -n "starsift <(gzip -dc .gz)" "$starsift psc_bench <(gzip -dc $compressed) $work/recipe.mat 2>$work/recipe.err"
    -n "starsift <(igzip -dc .gz)" "$starsift psc_bench <(igzip -dc $compressed) $work/irecipe.mat 2>$work/irecipe.err"
    -n "pandas + scipy, .gz" "/usr/bin/python3 $root/bench/peer.py psc_bench $compressed $work/peer_gz.mat"
    -n "wc -l" "wc -l $text"
    -n "write floor: newlines found, a column written per line" "$build/write_floor $text $work/floor.mat"
    -n "starsift, warnings to a file" "$starsift psc_bench $text $work/text.mat 2>$work/text.err"
    -n "starsift, warnings to /dev/null" "$starsift psc_bench $text $work/null.mat 2>/dev/null"
    -n "starsift, one core (taskset -c 0)" "taskset -c 0 $starsift psc_bench $text $work/one.mat 2>$work/one.err"
    -n "starsift, stress section" "$starsift psc_bench $stress $work/stress.mat 2>$work/stress.err"
    -n "pandas + scipy, text" "/usr/bin/python3 $root/bench/peer.py psc_bench $text $work/peer.mat"
)
if [ -n "$before" ]; then
    commands+=(
        -n "before: warnings to a file" "$before psc_bench $text $work/before.mat 2>$work/before.err"
        -n "before: one core (taskset -c 0)" "taskset -c 0 $before psc_bench $text $work/before1.mat 2>$work/before1.err"
        -n "before: .gz" "$before psc_bench $compressed $work/beforegz.mat 2>$work/beforegz.err"
    )
fi
hyperfine --warmup 1 --runs "$runs" --shell bash --export-json "$work/times.json" --style basic \
    "${commands[@]}" >/dev/null 2>&1

echo "== the peer's matrix against starsift's"
/usr/bin/python3 "$root/bench/compare.py" "$work/text.mat" "$work/peer.mat"
cmp "$work/gz.mat" "$work/text.mat" && echo "starsift .gz, ISA-L: the same bytes as from the text"
cmp "$work/zgz.mat" "$work/text.mat" && echo "starsift .gz, zlib: the same bytes as from the text"

peak_mib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'; }
rss="text $(peak_mib "$starsift" psc_bench "$text" "$work/rss.mat") MiB, .gz ISA-L"
rss="$rss $(peak_mib "$starsift" psc_bench "$compressed" "$work/rss.mat") MiB, .gz zlib"
rss="$rss $(peak_mib "$starsift_zlib" psc_bench "$compressed" "$work/rss.mat") MiB"

per_line() { # section -> the scanning thread's instructions per line over its first 200,000 lines
    head -n 200000 "$1" > "$work/counted"
    rm -f "$work"/callgrind.out*
    valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/callgrind.out" \
        "$starsift" psc_bench "$work/counted" "$work/counted.mat" >/dev/null 2>&1 || true
    # Thread 1 is the program's own, which scans; the reading thread's file comes after.
    sed -n 's/^summary: *//p' "$work/callgrind.out-01" | awk '{ printf "%.0f", $1 / 200000 }'
}

/usr/bin/python3 - "$work/times.json" "$text_bytes" "$lines" "$rss" "$(per_line "$text")" "$(per_line "$stress")" <<'PY'
import json, sys
times, size, lines, rss, ipl_text, ipl_stress = sys.argv[1:]
size, lines = int(size), int(lines)
r = {x["command"]: x["median"] for x in json.load(open(times))["results"]}
print()
print("| command | median s | text MB/s | lines/s |")
print("|---|---|---|---|")
for name, t in r.items():
    print(f"| {name} | {t:.3f} | {size / t / 1e6:.0f} | {lines / t / 1e6:.2f} M |")
print()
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
ratio("starsift .gz, ISA-L / igzip floor", "starsift .gz, ISA-L", "igzip -dc .gz > /dev/null (the ISA-L floor)", 1.05, True)
ratio("starsift .gz, zlib / pigz floor", "starsift .gz, zlib", "pigz -dc .gz > /dev/null (the zlib floor)", 1.1, True)
ratio("gzip recipe / starsift .gz, zlib", "starsift <(gzip -dc .gz)", "starsift .gz, zlib", 1.3, False)
ratio("pandas .gz / starsift .gz, ISA-L", "pandas + scipy, .gz", "starsift .gz, ISA-L", None, False)
ratio("starsift text (warnings to a file) / wc -l", "starsift, warnings to a file", "wc -l", 1.6, True)
ratio("starsift text (warnings to /dev/null) / wc -l", "starsift, warnings to /dev/null", "wc -l", None, True)
ratio("stress section / wc -l", "starsift, stress section", "wc -l", None, True)
ratio("write floor / wc -l", "write floor: newlines found, a column written per line", "wc -l", None, True)
ratio("one core / before, one core", "starsift, one core (taskset -c 0)", "before: one core (taskset -c 0)", 1.0, True)
ratio("text / before", "starsift, warnings to a file", "before: warnings to a file", None, True)
ratio(".gz / before", "starsift .gz, ISA-L", "before: .gz", None, True)
ratio("pandas text / starsift text", "pandas + scipy, text", "starsift, warnings to a file", None, False)
print()
print(f"peak RSS: {rss} (target: at most 8 MiB each)")
print(f"the scanning thread's instructions per line (callgrind, first 200,000 lines): realistic {ipl_text}, "
      f"stress {ipl_stress} (target: at most 560 on the realistic section)")
PY

# This machine's speed can drift between hyperfine's blocks of runs, so the
# main ratios are also taken from interleaved rounds, every command once a
# round.
interleaved=(
    "wc=wc -l $text"
    "text=$starsift psc_bench $text $work/text.mat 2>$work/text.err"
    "one core=taskset -c 0 $starsift psc_bench $text $work/one.mat 2>$work/one.err"
    "igzip=igzip -dc $compressed > /dev/null"
    "gz=$starsift psc_bench $compressed $work/gz.mat 2>$work/gz.err"
    "pigz=pigz -dc $compressed > /dev/null"
    "gz zlib=$starsift_zlib psc_bench $compressed $work/zgz.mat 2>$work/zgz.err"
)
ratios=(
    --ratio "text / wc -l" text wc 1.6
    --ratio ".gz, ISA-L / igzip floor" gz igzip 1.05
    --ratio ".gz, zlib / pigz floor" "gz zlib" pigz 1.1
)
if [ -n "$before" ]; then
    interleaved+=(
        "before=$before psc_bench $text $work/before.mat 2>$work/before.err"
        "before, one core=taskset -c 0 $before psc_bench $text $work/before1.mat 2>$work/before1.err"
        "before .gz=$before psc_bench $compressed $work/beforegz.mat 2>$work/beforegz.err"
    )
    ratios+=(
        --ratio "text / before" text before
        --ratio "one core / before, one core" "one core" "before, one core" 1.0
        --ratio ".gz / before" gz "before .gz"
    )
fi
echo
/usr/bin/python3 "$root/bench/interleaved.py" "$runs" "${interleaved[@]}" "${ratios[@]}"
