#!/usr/bin/env bash
# arm64 check: cross-builds starsift for aarch64 (the portable kernels, zlib
# as the inflater, linked statically: a dynamic build hangs in the C
# library under qemu-user), runs every command-line case under qemu-user
# against the same golden files as the native build, and compares the
# output of realistic sections, text and gzip, byte for byte with the
# native build's. Installs g++-aarch64-linux-gnu, qemu-user and zlib for
# arm64 (adding the arm64 architecture to dpkg) if missing. ISA-L for
# arm64 is not installed: Debian's cannot stand beside the x86-64 one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$root/build
cross=$root/build-arm64

if ! dpkg --print-foreign-architectures | grep -qx arm64; then dpkg --add-architecture arm64; fi
"$root/tools/install_deps.sh" g++-aarch64-linux-gnu qemu-user zlib1g-dev:arm64

cmake -S "$root" -B "$native" -DSTARSIFT_BUILD_TOOLS=ON >/dev/null && cmake --build "$native" -j "$(nproc)" >/dev/null
cmake -S "$root" -B "$cross" -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ -DCMAKE_EXE_LINKER_FLAGS=-static \
    -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_PORTABLE_SCAN=ON -DSTARSIFT_GZIP=ZLIB \
    -DZLIB_LIBRARY=/usr/lib/aarch64-linux-gnu/libz.a -DZLIB_INCLUDE_DIR=/usr/include -DSTARSIFT_WERROR=ON >/dev/null
cmake --build "$cross" -j "$(nproc)" --target starsift >/dev/null
# e_machine, bytes 18 and 19 of an ELF header: 183 (0xb7) for AArch64.
[ "$(od -An -tu2 -j18 -N2 --endian=little "$cross/starsift" | tr -d ' ')" = 183 ] ||
    { echo "not an AArch64 binary"; exit 1; }

sections=$(mktemp -d)
trap 'rm -rf "$sections"' EXIT
"$native/gen_section" 200000 11 > "$sections/psc_big"
gzip -c "$sections/psc_big" > "$sections/psc_big.gz"
source "$root/tools/under_qemu.sh"
cases_under_qemu qemu-aarch64 "$cross/starsift" "$native" arm64 "$sections/psc_big" "$sections/psc_big.gz"
