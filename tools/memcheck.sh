#!/usr/bin/env bash
# Runs the unit tests and every command-line case under valgrind's memcheck:
# any invalid access, use of uninitialised memory or leak fails the run.
# Installs valgrind if missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${STARSIFT_BUILD_DIR:-$root/build}
"$root/tools/install_deps.sh" valgrind
cmake -S "$root" -B "$build" -DSTARSIFT_BUILD_TESTS=ON >/dev/null && cmake --build "$build" -j "$(nproc)" >/dev/null

# The permission case runs the program as an unprivileged user, so the
# binary, its wrapper and the logs lie in a folder every user may enter,
# wherever the build is.
logs=$(mktemp -d /tmp/starsift-memcheck.XXXXXX)
chmod 1777 "$logs"
trap 'rm -rf "$logs"' EXIT
cp "$build/starsift" "$logs/starsift"
chmod 755 "$logs/starsift"
# shellcheck disable=SC2054 # the commas are within one flag's value
valgrind_flags=(-q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect)

failed=0
# Each test program in as many shards as there are processors, side by
# side: under valgrind a program is one thread at a time.
shards=$(nproc)
for test_binary in "$build/tests/unit_tests" "$build/tests/input_stage_tests" "$build/tests/catalog_tests" \
    "$build/tests/section_tests" "$build/tests/cli_tests" "$build/tests/matio_test" "$build/tests/gzip_tests"; do
    [ -x "$test_binary" ] || continue # gzip_tests: only in a build that reads gzip
    echo "== $(basename "$test_binary") under memcheck, in $shards shards"
    # One awkward line at each of some thousand offsets around a block edge
    # (and the same around the threaded stage's larger block edge) takes a
    # minute under memcheck, the same paths again at each offset:
    # here the tests of lines over and at block edges walk them, and the
    # sweep itself runs in every other build, ASan's and TSan's among them.
    filter=-AgainstReference.AwkwardLineAtEveryOffsetAroundTheBlockEdge:AgainstReference.AwkwardLineAroundTheThreadedStagesBlockEdge
    pids=()
    for shard in $(seq 0 $((shards - 1))); do
        GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard valgrind "${valgrind_flags[@]}" "$test_binary" \
            --gtest_brief=1 --gtest_filter="$filter" > "$logs/shard.$shard.out" 2>&1 &
        pids+=("$!")
    done
    for shard in $(seq 0 $((shards - 1))); do
        wait "${pids[$shard]}" || { failed=$((failed + 1)); cat "$logs/shard.$shard.out"; }
    done
done

# The cases that load a file with libmatio do so with the native reader.
if [ -x "$build/tests/mat_load" ]; then export MAT_LOAD=$build/tests/mat_load; fi
export LOCK_HOLDER=$build/tests/lock_holder
wrapper=$logs/starsift-memcheck
printf '#!/bin/sh\nexec valgrind %s --log-file=%s/vg.%%p.log "%s" "$@"\n' \
    "${valgrind_flags[*]}" "$logs" "$logs/starsift" > "$wrapper"
chmod +x "$wrapper"
STARSIFT_CASE_JOBS=$(nproc) STARSIFT_ARGV0_LOST=valgrind STARSIFT_WRAPPED=valgrind "$root/tests/cli/run_all.sh" "$wrapper" "$build/tests/libfault_shim.so" \
    "command-line cases under memcheck" || failed=$((failed + 1))
reports=$(find "$logs" -name 'vg.*.log' -size +0 | wc -l)
if [ "$reports" != 0 ]; then
    cat "$logs"/vg.*.log
    failed=$((failed + reports))
fi
[ "$failed" = 0 ] && echo "memcheck: no errors"
