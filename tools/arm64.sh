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

# qemu keeps the name the program was invoked by, for the usage text. The
# binary and its wrapper lie in a folder every user may enter, for the case
# that runs the program as an unprivileged user.
work=$(mktemp -d /tmp/starsift-arm64.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$cross/starsift" "$work/starsift"
wrapper=$work/starsift-qemu
printf '#!/bin/sh\nexec qemu-aarch64 -0 "$0" "%s" "$@"\n' "$work/starsift" > "$wrapper"
chmod 755 "$wrapper" "$work/starsift"

# The cases that load a file with libmatio do so with the native reader.
if [ -x "$native/tests/mat_load" ]; then export MAT_LOAD=$native/tests/mat_load; fi
failed=0
STARSIFT_NO_SHIM="static arm64 binary under qemu" STARSIFT_WRAPPED=qemu \
    "$root/tests/cli/run_all.sh" "$wrapper" /dev/null "command-line cases on arm64" || failed=1

"$native/gen_section" 200000 11 > "$work/psc_big"
gzip -c "$work/psc_big" > "$work/psc_big.gz"
source "$root/tools/same_matrices.sh"
same_matrices "$native/starsift" "$wrapper" "x86-64 and arm64" "$work" "$root/examples/psc_aaa" "$work/psc_big" \
    "$work/psc_big.gz" || failed=1
[ "$failed" = 0 ]
