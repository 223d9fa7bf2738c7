#!/usr/bin/env bash
# Builds a libFuzzer target with clang and runs it.
#   fuzz/run.sh [seconds] [jobs] [target]
#   defaults: 60 seconds, 1 job, fuzz_convert (the conversion against the
#   reference); fuzz_gzip fuzzes the gzip framing on every inflater found
#   (ISA-L, zlib), fuzz_inflaters sets the two against each other; "all"
#   runs the three side by side, fuzz_convert for the seconds given and the
#   two others for a third of them, and fails if any fails
# Installs clang and its runtime if missing. Each target's corpus grows in
# build-fuzz/corpus-TARGET; the committed seeds start it (fuzz/seeds for
# fuzz_convert, fuzz/gzip_seeds for fuzz_gzip).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh" clang clang-runtime
seconds=${1:-60}
jobs=${2:-1}
target=${3:-fuzz_convert}
seeds_of() { # target -> the committed seeds that start its corpus
    case $1 in
        fuzz_convert) echo "$root/fuzz/seeds" ;;
        fuzz_gzip | fuzz_inflaters) echo "$root/fuzz/gzip_seeds" ;;
    esac
}
case $target in
    fuzz_convert | fuzz_gzip | fuzz_inflaters) targets=("$target") ;;
    all) targets=(fuzz_convert fuzz_gzip fuzz_inflaters) ;;
    *) echo "fuzz/run.sh: no target $target (fuzz_convert, fuzz_gzip, fuzz_inflaters, all)" >&2; exit 2 ;;
esac
build=$root/build-fuzz
CXX=clang++ cmake -S "$root" -B "$build" -DSTARSIFT_BUILD_FUZZER=ON -DSTARSIFT_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTARSIFT_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null
mkdir -p "$build/artifacts"
cd "$build"

# Fuzzes one target for a number of seconds; its progress lines go to
# TARGET.log, whose end (the final statistics, or the finding and its
# reproducer) is shown once it ends.
fuzz_one() { # target seconds
    local flags status
    mkdir -p "corpus-$1"
    flags=(-max_total_time="$2" -max_len=8192 -artifact_prefix="$build/artifacts/" -print_final_stats=1)
    if [ "$jobs" -gt 1 ]; then
        # Parallel workers write their logs to fuzz-N.log in the build folder.
        flags+=(-jobs="$jobs" -workers="$jobs")
    fi
    set +e
    "./fuzz/$1" "${flags[@]}" "corpus-$1" "$(seeds_of "$1")" > "$1.log" 2>&1
    status=$?
    set -e
    echo "== $1: $2 seconds, exit $status"
    if [ "$status" = 0 ]; then tail -n 8 "$1.log"; else tail -n 60 "$1.log"; fi
    return "$status"
}

if [ "$target" != all ]; then
    fuzz_one "$target" "$seconds"
    exit
fi
# Side by side, each its own process; the shorter two's ends are shown
# after the longest's, in a fixed order.
pids=()
for t in "${targets[@]}"; do
    share=$seconds
    [ "$t" = fuzz_convert ] || share=$(((seconds + 2) / 3))
    fuzz_one "$t" "$share" > "$t.end" 2>&1 &
    pids+=("$!")
done
failed=0
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || failed=1
    cat "${targets[$i]}.end"
done
exit "$failed"
