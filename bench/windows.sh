#!/usr/bin/env bash
# The Windows build's gzip speed: a generated section as a gzip -6 file,
# converted by the native Linux build (ISA-L, the system's), by the Windows
# build under wine with ISA-L (built from third_party/isa-l) and by a
# Windows build with zlib, in interleaved rounds (bench/interleaved.py),
# with the ratio of the Windows ISA-L build to the Linux one; the same
# section as text beside them, for what wine itself costs, and one without
# warnings. Checks first
# that the builds write the same bytes. Then times ISA-L's inflate alone in
# both builds (bench/inflate_floor.cpp). Installs what it needs.
#
#   bench/windows.sh [lines]       (default 1000000)
#   STARSIFT_BENCH_RUNS=N          rounds (default 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-1000000}
runs=${STARSIFT_BENCH_RUNS:-10}
native=$root/build-bench
isal=$root/build-bench-windows
zlib=$root/build-bench-windows-zlib
work=$native/work-windows
mkdir -p "$work"

"$root/tools/install_deps.sh" g++-mingw-w64-x86-64-posix libz-mingw-w64-dev nasm wine wine64 gzip \
    libisal-dev python3
wine=$(dpkg -L wine64 | grep -m1 '/wine64$')
export WINEDEBUG=-all WINEPREFIX=$root/build-windows-wine

echo "== building (Release): Linux with ISA-L; Windows with ISA-L, and with zlib"
cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_BUILD_TOOLS=ON \
    -DSTARSIFT_GZIP=ISAL >/dev/null
cmake --build "$native" -j "$(nproc)" >/dev/null
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cmake -S "$root" -B "$isal" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_GZIP=ISAL \
    >/dev/null
cmake --build "$isal" -j "$(nproc)" --target starsift >/dev/null
cmake -S "$root" -B "$zlib" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_GZIP=ZLIB \
    >/dev/null
cmake --build "$zlib" -j "$(nproc)" --target starsift >/dev/null

section=$work/psc_$lines
[ -s "$section.gz" ] || { "$native/gen_section" "$lines" 1 0.3 | gzip -6 > "$section.gz"; }
# The same without null magnitudes: no warnings, whose writes cost more
# under wine.
clean=$work/psc_${lines}_clean
[ -s "$clean.gz" ] || { "$native/gen_section" "$lines" 1 0 | gzip -6 > "$clean.gz"; }
echo "== $lines lines, gzip -6: $(stat -c %s "$section.gz") bytes;" \
     "host: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"

# wine's server kept up between the runs, as a Windows system is; each run
# still starts a process of its own. The prefix's folder first: the server
# starts in it.
mkdir -p "$WINEPREFIX"
"$(dirname "$wine")/wineserver" -p || echo "(wine's server already runs for this prefix)"
trap '"$(dirname "$wine")/wineserver" -k 2>/dev/null || true' EXIT
"$wine" wineboot -i >/dev/null 2>&1 || true

q() { printf '%q' "$1"; }
# The warnings go to a file, as the Windows README tells a user to send
# them: under wine each write to /dev/null costs milliseconds.
run() { # program input name -> the command converting input, warnings to name.err
    printf '%s psc_bench %s %s 2>%s' "$1" "$(q "$2")" "$(q "$work/$3.mat")" "$(q "$work/$3.err")"
}
linux=$(run "$(q "$native/starsift")" "$section.gz" linux)
windows_isal=$(run "$(q "$wine") $(q "$isal/starsift.exe")" "$section.gz" isal)
windows_zlib=$(run "$(q "$wine") $(q "$zlib/starsift.exe")" "$section.gz" zlib)
[ -s "$section" ] || gzip -dc "$section.gz" > "$section"
linux_text=$(run "$(q "$native/starsift")" "$section" linux_text)
windows_text=$(run "$(q "$wine") $(q "$isal/starsift.exe")" "$section" windows_text)
linux_clean=$(run "$(q "$native/starsift")" "$clean.gz" linux_clean)
windows_clean=$(run "$(q "$wine") $(q "$isal/starsift.exe")" "$clean.gz" windows_clean)
wine_start="$(q "$wine") $(q "$isal/starsift.exe") --version"
for command in "$linux" "$windows_isal" "$windows_zlib" "$windows_text"; do bash -c "$command" >/dev/null; done
# The same bytes, and the same warnings (Windows ends its lines in CR LF).
for name in isal zlib windows_text; do
    cmp "$work/linux.mat" "$work/$name.mat"
    tr -d '\r' < "$work/$name.err" | cmp - "$work/linux.err"
done
echo "== the builds write the same $(stat -c %s "$work/linux.mat") bytes and $(wc -l < "$work/linux.err") warnings"

python3 "$root/bench/interleaved.py" "$runs" \
    "Linux .gz, ISA-L=$linux" "wine .gz, ISA-L=$windows_isal" "wine .gz, zlib=$windows_zlib" \
    "Linux text=$linux_text" "wine text=$windows_text" \
    "Linux .gz without warnings, ISA-L=$linux_clean" "wine .gz without warnings, ISA-L=$windows_clean" \
    "wine, starsift --version (its start)=$wine_start" \
    --ratio "wine ISA-L / Linux ISA-L" "wine .gz, ISA-L" "Linux .gz, ISA-L" 1.15 \
    --ratio "wine zlib / wine ISA-L" "wine .gz, zlib" "wine .gz, ISA-L" \
    --ratio "without warnings: wine ISA-L / Linux ISA-L" "wine .gz without warnings, ISA-L" \
    "Linux .gz without warnings, ISA-L" 1.15

# ISA-L alone, in memory, timed inside the process (bench/inflate_floor.cpp):
# the Windows build's ISA-L against the system's on Linux.
g++ -std=c++20 -O2 "$root/bench/inflate_floor.cpp" -o "$work/inflate_floor" -lisal
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -static "$root/bench/inflate_floor.cpp" -I"$isal/isal-include" \
    -o "$work/inflate_floor.exe" "$isal/libstarsift_isal_library.a"
echo "== ISA-L's inflate alone, in memory"
echo "  Linux (the system's ISA-L):         $("$work/inflate_floor" "$section.gz")"
echo "  wine (ISA-L from third_party/isa-l): $("$wine" "$work/inflate_floor.exe" "$section.gz" | tr -d '\r')"

