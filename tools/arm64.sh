#!/usr/bin/env bash
# arm64 check: cross-builds starsift and its unit tests for aarch64 (zlib
# as the inflater, linked statically: a dynamic build hangs in the C
# library under qemu-user, and GoogleTest built from Debian's sources by the
# cross compiler), runs the unit tests under qemu-user, every kernel variant
# the build holds (portable and NEON), in shards side by side; then every
# command-line case against the same golden files as the native build, with
# the NEON kernels, the default there; then compares the output of
# realistic sections, text and gzip, byte for byte with the native build's,
# with NEON and with the portable kernels. Installs g++-aarch64-linux-gnu,
# qemu-user, GoogleTest's sources and zlib for arm64 (adding the arm64
# architecture to dpkg) if missing. ISA-L for arm64 is not installed:
# Debian's cannot stand beside the x86-64 one.
#   STARSIFT_ARM64_SHARDS  unit test processes side by side (default: the
#                          processors, at most 8)
#   STARSIFT_CASE_JOBS     command-line cases side by side (default: the
#                          processors)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$root/build
cross=$root/build-arm64

if ! dpkg --print-foreign-architectures | grep -qx arm64; then dpkg --add-architecture arm64; fi
"$root/tools/install_deps.sh" g++-aarch64-linux-gnu qemu-user googletest zlib1g-dev:arm64

cmake -S "$root" -B "$native" -DSTARSIFT_BUILD_TOOLS=ON >/dev/null && cmake --build "$native" -j "$(nproc)" >/dev/null
# A cross build in CMake's sense, so that the tests are not listed by
# running them at build time.
cmake -S "$root" -B "$cross" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
    -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ -DCMAKE_EXE_LINKER_FLAGS=-static \
    -DSTARSIFT_BUILD_TESTS=ON -DSTARSIFT_GTEST_SOURCE=/usr/src/googletest -DSTARSIFT_GZIP=ZLIB \
    -DZLIB_LIBRARY=/usr/lib/aarch64-linux-gnu/libz.a -DZLIB_INCLUDE_DIR=/usr/include -DSTARSIFT_WERROR=ON >/dev/null
# The unit tests that need no other program of the build beside them
# (catalog_tests starts lock_holder, which qemu-user cannot start in turn).
unit_tests=(unit_tests input_stage_tests gzip_tests section_tests)
# (The linker's warning on GoogleTest's getaddrinfo in a static program left out.)
cmake --build "$cross" -j "$(nproc)" --target starsift "${unit_tests[@]}" 2>&1 >/dev/null |
    sed '/getaddrinfo\|MakeConnection/d' >&2
# e_machine, bytes 18 and 19 of an ELF header: 183 (0xb7) for AArch64.
[ "$(od -An -tu2 -j18 -N2 --endian=little "$cross/starsift" | tr -d ' ')" = 183 ] ||
    { echo "not an AArch64 binary"; exit 1; }
kernels=$(qemu-aarch64 "$cross/starsift" --version | sed -n 's/^scan kernels: //p')
[ "$kernels" = neon ] || { echo "the AArch64 build runs the $kernels kernels, not neon"; exit 1; }

sections=$(mktemp -d)
trap 'rm -rf "$sections"' EXIT
failed=0

# Each test program in shards, every shard of every program side by side.
shards=${STARSIFT_ARM64_SHARDS:-$(nproc)}
[ "$shards" -le 8 ] || shards=8
for program in "${unit_tests[@]}"; do
    for shard in $(seq 0 $((shards - 1))); do
        (cd "$sections" && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard \
            qemu-aarch64 "$cross/tests/$program" --gtest_brief=1 > "$sections/$program.$shard.log" 2>&1;
         echo $? > "$sections/$program.$shard.status") &
    done
done
wait
for program in "${unit_tests[@]}"; do
    for shard in $(seq 0 $((shards - 1))); do
        if [ "$(cat "$sections/$program.$shard.status")" != 0 ]; then
            echo "FAILED: $program, shard $shard of $shards, under qemu-aarch64:"
            cat "$sections/$program.$shard.log"
            failed=1
        fi
    done
    ran=$(cat "$sections/$program".*.log | sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from.*/\1/p' |
          awk '{ n += $1 } END { print n + 0 }')
    echo "$program on arm64 (qemu-aarch64, $shards shards): $ran tests run"
done

"$native/gen_section" 200000 11 > "$sections/psc_big"
gzip -c "$sections/psc_big" > "$sections/psc_big.gz"
source "$root/tools/under_qemu.sh"
# The cases side by side, each in a folder of its own: one after the other
# they take about 85 s under qemu, side by side about 15.
STARSIFT_CASE_JOBS=${STARSIFT_CASE_JOBS:-$(nproc)} \
    cases_under_qemu qemu-aarch64 "$cross/starsift" "$native" arm64 "$sections/psc_big" "$sections/psc_big.gz" || failed=1

# The portable kernels on AArch64 too: the same bytes from the big section.
portable=$sections/starsift-portable
printf '#!/bin/sh\nSTARSIFT_KERNEL=portable exec qemu-aarch64 "%s" "$@"\n' "$cross/starsift" > "$portable"
chmod 755 "$portable"
source "$root/tools/same_matrices.sh"
same_matrices "$native/starsift" "$portable" "x86-64 and arm64 (portable kernels)" "$sections" \
    "$sections/psc_big" "$sections/psc_big.gz" || failed=1
exit "$failed"
