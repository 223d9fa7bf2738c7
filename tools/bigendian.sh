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

# qemu keeps the name the program was invoked by, for the usage text. The
# binary and its wrapper lie in a folder every user may enter, for the case
# that runs the program as an unprivileged user.
work=$(mktemp -d /tmp/starsift-s390x.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$cross/starsift" "$work/starsift"
wrapper=$work/starsift-qemu
printf '#!/bin/sh\nexec qemu-s390x -0 "$0" "%s" "$@"\n' "$work/starsift" > "$wrapper"
chmod 755 "$wrapper" "$work/starsift"

# The cases that load a file with libmatio do so with the native reader.
if [ -x "$native/tests/mat_load" ]; then export MAT_LOAD=$native/tests/mat_load; fi
failed=0
STARSIFT_NO_SHIM="static s390x binary under qemu" STARSIFT_WRAPPED=qemu \
    "$root/tests/cli/run_all.sh" "$wrapper" /dev/null "command-line cases on s390x" || failed=1

"$native/gen_section" 200000 11 > "$work/psc_big"
source "$root/tools/same_matrices.sh"
same_matrices "$native/starsift" "$wrapper" "x86-64 and s390x" "$work" "$root/examples/psc_aaa" "$work/psc_big" ||
    failed=1
[ "$failed" = 0 ]
