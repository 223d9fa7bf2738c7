#!/usr/bin/env bash
# Builds the libFuzzer target with clang and runs it.
#   fuzz/run.sh [seconds] [jobs]      (defaults: 60 seconds, 1 job)
# Installs clang and its runtime if missing. The corpus grows in
# build-fuzz/corpus; the committed seeds in fuzz/seeds start it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_deps.sh" clang clang-runtime
seconds=${1:-60}
jobs=${2:-1}
build=$root/build-fuzz
CXX=clang++ cmake -S "$root" -B "$build" -DSTARSIFT_BUILD_FUZZER=ON -DSTARSIFT_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTARSIFT_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_convert >/dev/null
mkdir -p "$build/corpus" "$build/artifacts"
cd "$build"
flags=(-max_total_time="$seconds" -max_len=8192 -artifact_prefix="$build/artifacts/" -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then
    # Parallel workers write their logs to fuzz-N.log in the build folder.
    flags+=(-jobs="$jobs" -workers="$jobs")
fi
# The progress lines go to fuzz.log; its end (the final statistics, or the
# finding and its reproducer) is shown.
set +e
./fuzz/fuzz_convert "${flags[@]}" corpus "$root/fuzz/seeds" > fuzz.log 2>&1
status=$?
set -e
if [ "$status" = 0 ]; then tail -n 8 fuzz.log; else tail -n 60 fuzz.log; fi
exit "$status"
