#!/usr/bin/env bash
# Windows check: cross-builds starsift and its tests for 64-bit Windows with
# mingw-w64 (static, zlib as the inflater, GoogleTest from Debian's
# sources), runs the unit tests and every command-line case under wine
# against the same golden files as the native build (the console's CR LF
# taken off first), and compares the output of realistic sections, text and
# gzip, byte for byte with the native build's. Installs what it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$root/build
cross=$root/build-windows

"$root/tools/install_deps.sh" g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 gzip
# Debian keeps wine's 64-bit loader off PATH.
wine=$(dpkg -L wine64 | grep -m1 '/wine64$')

cmake -S "$root" -B "$native" -DSTARSIFT_BUILD_TOOLS=ON >/dev/null && cmake --build "$native" -j "$(nproc)" >/dev/null
"$root/tools/install_deps.sh" libgtest-dev
export WINEDEBUG=-all WINEPREFIX=$root/build-windows-wine
cmake -S "$root" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DSTARSIFT_BUILD_TESTS=ON -DSTARSIFT_GTEST_SOURCE=/usr/src/googletest -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
    -DSTARSIFT_WERROR=ON >/dev/null
cmake --build "$cross" -j "$(nproc)" >/dev/null

work=$(mktemp -d /tmp/starsift-windows.XXXXXX)
# wine's server outlives the programs it ran: ended before the clean-up.
trap '"$(dirname "$wine")/wineserver" -k 2>/dev/null || true; rm -rf "$work" || true' EXIT
chmod 755 "$work"
"$wine" wineboot -i >/dev/null 2>&1 || true
wrapper=$work/starsift-wine
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$cross/starsift.exe" > "$wrapper"
chmod 755 "$wrapper"

failed=0
echo "== unit tests under wine"
ctest --test-dir "$cross" --output-on-failure || failed=1
STARSIFT_NO_SHIM="Windows has no LD_PRELOAD" STARSIFT_WRAPPED=wine STARSIFT_WINDOWS=1 STARSIFT_CONSOLE_CRLF=1 \
    STARSIFT_ARGV0_LOST="wine (the program sees its own Windows path)" \
    "$root/tests/cli/run_all.sh" "$wrapper" /dev/null "command-line cases on Windows (wine)" || failed=1

"$native/gen_section" 200000 13 > "$work/psc_big"
gzip -c "$work/psc_big" > "$work/psc_big.gz"
source "$root/tools/same_matrices.sh"
same_matrices "$native/starsift" "$wrapper" "Linux and Windows" "$work" \
    "$root/examples/psc_aaa" "$work/psc_big" "$work/psc_big.gz" || failed=1
# The .zip a Windows user unpacks: the program, the README, the licence.
(cd "$cross" && rm -f ./*.zip && cpack >/dev/null)
zip=$(ls "$cross"/starsift-*.zip)
echo "== $(basename "$zip"):"
/usr/bin/python3 -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip"
[ "$failed" = 0 ]
