#!/usr/bin/env bash
# Big-endian check: cross-builds starsift for s390x, runs every command-line
# case under qemu-user against the same golden files as the native build,
# and compares the output of realistic sections byte for byte with the
# native build's. Installs g++-s390x-linux-gnu and qemu-user if missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$root/build
cross=$root/build-s390x

"$root/tools/install_deps.sh" g++-s390x-linux-gnu qemu-user

cmake -S "$root" -B "$native" -DSTARSIFT_BUILD_TOOLS=ON >/dev/null && cmake --build "$native" -j "$(nproc)" >/dev/null
cmake -S "$root" -B "$cross" -DCMAKE_CXX_COMPILER=s390x-linux-gnu-g++ -DCMAKE_EXE_LINKER_FLAGS=-static \
    -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_GZIP=OFF -DSTARSIFT_WERROR=ON >/dev/null
cmake --build "$cross" -j "$(nproc)" --target starsift >/dev/null
# Byte 5 of an ELF header is 2 for a big-endian file.
[ "$(od -An -tu1 -j5 -N1 "$cross/starsift" | tr -d ' ')" = 2 ] || { echo "not a big-endian binary"; exit 1; }

sections=$(mktemp -d)
trap 'rm -rf "$sections"' EXIT
"$native/gen_section" 200000 11 > "$sections/psc_big"
source "$root/tools/under_qemu.sh"
# The cases side by side, each in a folder of its own, as on arm64.
STARSIFT_CASE_JOBS=${STARSIFT_CASE_JOBS:-$(nproc)} \
    cases_under_qemu qemu-s390x "$cross/starsift" "$native" s390x "$sections/psc_big"
