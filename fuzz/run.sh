#!/usr/bin/env bash
# Builds a libFuzzer target with clang and runs it.
#   fuzz/run.sh [seconds] [jobs] [target]
#   defaults: 60 seconds, 1 job, fuzz_convert (the conversion against the
#   reference); fuzz_gzip fuzzes the gzip framing on every inflater found
#   (ISA-L, zlib), fuzz_inflaters sets the two against each other
# Installs clang and its runtime if missing. Each target's corpus grows in
# build-fuzz/corpus-TARGET; the committed seeds start it (fuzz/seeds for
# fuzz_convert, fuzz/gzip_seeds for fuzz_gzip).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh" clang clang-runtime
seconds=${1:-60}
jobs=${2:-1}
target=${3:-fuzz_convert}
case $target in
    fuzz_convert) seeds=$root/fuzz/seeds ;;
    fuzz_gzip | fuzz_inflaters) seeds=$root/fuzz/gzip_seeds ;;
    *) echo "fuzz/run.sh: no target $target (fuzz_convert, fuzz_gzip, fuzz_inflaters)" >&2; exit 2 ;;
esac
build=$root/build-fuzz
CXX=clang++ cmake -S "$root" -B "$build" -DSTARSIFT_BUILD_FUZZER=ON -DSTARSIFT_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTARSIFT_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "$target" >/dev/null
mkdir -p "$build/corpus-$target" "$build/artifacts"
cd "$build"
flags=(-max_total_time="$seconds" -max_len=8192 -artifact_prefix="$build/artifacts/" -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then
    # Parallel workers write their logs to fuzz-N.log in the build folder.
    flags+=(-jobs="$jobs" -workers="$jobs")
fi
# The progress lines go to TARGET.log; its end (the final statistics, or the
# finding and its reproducer) is shown.
set +e
"./fuzz/$target" "${flags[@]}" "corpus-$target" "$seeds" > "$target.log" 2>&1
status=$?
set -e
if [ "$status" = 0 ]; then tail -n 8 "$target.log"; else tail -n 60 "$target.log"; fi
exit "$status"
