#!/usr/bin/env bash
# The byte kernels side by side: every variant the processor runs, forced by
# STARSIFT_KERNEL, on a realistic section (0.3 % null magnitudes) and the
# stress case (2 %). For each: the scanning thread's instructions a line
# (callgrind over the first 200,000 lines; valgrind runs no AVX-512, so that
# variant has none), and the processor time of the .gz (gzip -6) against
# `igzip -dc > /dev/null`'s, in interleaved rounds (bench/interleaved.py).
# Every variant's .mat must be the same bytes, which is checked.
#
#   bench/kernels.sh [lines]     (default 400000)
#   STARSIFT_BENCH_RUNS=N        interleaved rounds (default 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-400000}
runs=${STARSIFT_BENCH_RUNS:-10}
build=$root/build-bench
work=$build/kernels
mkdir -p "$work"

"$root/tools/install_deps.sh" isal gzip valgrind libisal-dev python3
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_BUILD_TOOLS=ON \
    -DSTARSIFT_GZIP=ISAL >/dev/null
cmake --build "$build" -j 4 >/dev/null
starsift=$build/starsift

echo "== host: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')," \
     "default kernels: $("$starsift" --version | sed -n 's/^scan kernels: //p')"
variants=()
for kernel in portable sse2 avx2 avx512; do
    if STARSIFT_KERNEL=$kernel "$starsift" --version >/dev/null 2>&1; then
        variants+=("$kernel")
    else
        echo "== $kernel: this processor cannot run it; left out"
    fi
done

for nulls in 0.3 2; do
    text=$work/psc_${lines}_${nulls}
    if [ ! -s "$text.gz" ] || [ ! -s "$text.head" ]; then
        "$build/gen_section" "$lines" 1 "$nulls" > "$text"
        head -n 200000 "$text" > "$text.head"
        gzip -6 -c "$text" > "$text.gz"
        rm "$text"
    fi
done

# Instructions a line of the scanning thread (thread 1; the reading one comes after).
per_line() { # kernel text -> instructions a line
    rm -f "$work"/callgrind.out*
    STARSIFT_KERNEL=$1 valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/callgrind.out" \
        "$starsift" psc_bench "$2" "$work/counted.mat" >/dev/null 2>&1 || true
    sed -n 's/^summary: *//p' "$work/callgrind.out-01" | awk '{ printf "%.0f", $1 / 200000 }'
}

commands=()
for nulls in 0.3 2; do
    gz=$work/psc_${lines}_${nulls}.gz
    commands+=("igzip_$nulls=igzip -dc $gz > /dev/null")
    for kernel in "${variants[@]}"; do
        commands+=("${kernel}_$nulls=STARSIFT_KERNEL=$kernel $starsift psc_bench $gz $work/${kernel}_$nulls.mat 2>/dev/null")
    done
done
/usr/bin/python3 "$root/bench/interleaved.py" "$runs" "${commands[@]}" | tee "$work/times.txt"
for nulls in 0.3 2; do
    for kernel in "${variants[@]}"; do
        cmp "$work/${variants[0]}_$nulls.mat" "$work/${kernel}_$nulls.mat"
    done
done
echo "== every variant's .mat the same bytes, in both cases"

cpu() { awk -v name="$1" '$NF == name { print $3 }' "$work/times.txt"; }
echo
echo "| kernels | instructions a line, realistic | stress | .gz processor time / igzip's, realistic | stress |"
echo "|---|---|---|---|---|"
for kernel in "${variants[@]}"; do
    row="| $kernel"
    for nulls in 0.3 2; do
        if [ "$kernel" = avx512 ]; then row="$row | (no valgrind)"; else row="$row | $(per_line "$kernel" "$work/psc_${lines}_${nulls}.head")"; fi
    done
    for nulls in 0.3 2; do
        row="$row | $(awk -v a="$(cpu "${kernel}_$nulls")" -v b="$(cpu "igzip_$nulls")" 'BEGIN { printf "%.3f / %.3f s = %.2f", a, b, a / b }')"
    done
    echo "$row |"
done
