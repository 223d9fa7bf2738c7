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
"$native/starsift" psc_aaa "$root/examples/psc_aaa" "$native/psc_aaa.mat.windows-check" >/dev/null 2>&1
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
# Without wine's own zlib1.dll the program must start and convert, as on a
# Windows that has none. (Only these runs: wine's own shell32 needs that DLL,
# and aborts in some of the cases without it.)
if WINEDLLOVERRIDES=zlib1=n "$wine" "$cross/starsift.exe" --version >/dev/null 2>&1 &&
    (cd "$work" && WINEDLLOVERRIDES=zlib1=n "$wine" "$cross/starsift.exe" psc_aaa "$root/examples/psc_aaa" \
        zlib_less.mat >/dev/null 2>&1 && cmp -s zlib_less.mat "$native/psc_aaa.mat.windows-check"); then
    echo "== without wine's zlib1.dll: starsift.exe starts and converts the sample"
else
    echo "FAILED: without wine's zlib1.dll starsift.exe does not start or convert"
    exit 1
fi
wrapper=$work/starsift-wine
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$cross/starsift.exe" > "$wrapper"
chmod 755 "$wrapper"

failed=0
# The DLLs every Windows has: the program may import those alone.
echo "== DLLs starsift.exe imports"
imports=$(x86_64-w64-mingw32-objdump -p "$cross/starsift.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
echo "$imports"
if echo "$imports" | grep -viqE '^(kernel32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\.dll$'; then
    echo "FAILED: starsift.exe imports a DLL that Windows does not have"
    failed=1
fi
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
# The .zip a Windows user unpacks: the program, the README, the licence,
# the sample; the README's first command runs in the unpacked folder.
(cd "$cross" && rm -f ./*.zip && cpack >/dev/null)
zip=$(ls "$cross"/starsift-*.zip)
echo "== $(basename "$zip"):"
unpacked=$work/unpacked
/usr/bin/python3 - "$zip" "$unpacked" <<'PY'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
print("\n".join(sorted(archive.namelist())))
archive.extractall(sys.argv[2])
PY
folder=$(ls -d "$unpacked"/*/)
(cd "$folder" && "$wine" ./starsift.exe psc_aaa examples/psc_aaa >/dev/null 2>&1 &&
    cmp -s psc_aaa.mat "$root/build/psc_aaa.mat.windows-check" ||
    { echo "FAILED: the README's first command in the unpacked .zip"; exit 1; }) || failed=1
[ "$failed" = 0 ] && echo "the README's first command converts the sample in the unpacked .zip"
[ "$failed" = 0 ]
