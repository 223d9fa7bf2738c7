#!/usr/bin/env bash
# The byte kernels' instructions a line on AArch64, beside x86-64's: the
# static aarch64 build (tools/arm64.sh's) runs under qemu-user with a TCG
# plugin of its own (bench/qemu_thread_insns.c) that counts each thread's
# guest instructions, on the realistic section of bench/kernels.sh (0.3 %
# null magnitudes, its first 200,000 lines, as text) or its stress case
# (2 %, as the second argument), each variant forced by STARSIFT_KERNEL;
# the scanning thread's count (the first thread: the reading one starts
# after it) divided by the lines. Beside it the same
# thread's count on x86-64 by callgrind, as bench/kernels.sh makes it.
# Every variant's .mat, on both architectures, must be the same bytes.
#
# The plugin is built against include/qemu/qemu-plugin.h of Debian's qemu
# source package of the installed qemu-user's version (apt-get source; a
# deb-src entry for the system's sources is added where there is none),
# and kept, with the header, under build-bench/qemu-plugin for the next run.
#
#   bench/qemu_insns.sh [lines] [null magnitudes in %]     (default 200000 0.3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-200000}
nulls=${2:-0.3}
build=$root/build-bench
cross=$root/build-bench-arm64
work=$build/qemu-insns
plugin_place=$build/qemu-plugin
mkdir -p "$work" "$plugin_place"

if ! dpkg --print-foreign-architectures | grep -qx arm64; then dpkg --add-architecture arm64; fi
"$root/tools/install_deps.sh" g++-aarch64-linux-gnu qemu-user zlib1g-dev:arm64 gcc libglib2.0-dev pkg-config \
    dpkg-dev xz-utils valgrind

# The plugin, against the header of the installed qemu-user's own source.
qemu_version=$(dpkg-query -W -f='${Version}' qemu-user)
source_version=${qemu_version%+b[0-9]*} # a binary-only rebuild's suffix is no source's
plugin=$plugin_place/thread_insns-$source_version.so
if [ ! -s "$plugin" ] || [ "$plugin" -ot "$root/bench/qemu_thread_insns.c" ]; then
    header=$plugin_place/$source_version/qemu-plugin.h
    if [ ! -s "$header" ]; then
        if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
            echo "== adding a deb-src entry for the system's sources"
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
                > /etc/apt/sources.list.d/starsift-deb-src.sources
            apt-get update -qq
        fi
        download=$plugin_place/download
        rm -rf "$download" && mkdir -p "$download"
        echo "== apt-get source qemu=$source_version (its upstream tarball, for the plugin header)"
        (cd "$download" && apt-get source -qq --download-only "qemu=$source_version" >/dev/null)
        mkdir -p "$(dirname "$header")"
        tar -xf "$download"/qemu_*.orig.tar.* -C "$download" --wildcards '*/include/qemu/qemu-plugin.h'
        cp "$download"/*/include/qemu/qemu-plugin.h "$header"
        rm -rf "$download"
    fi
    # shellcheck disable=SC2046
    gcc -O2 -shared -fPIC -Wall -Wextra -Werror -I "$(dirname "$header")" $(pkg-config --cflags glib-2.0) \
        "$root/bench/qemu_thread_insns.c" -o "$plugin"
fi

# The builds: x86-64 natively (its default kernels and the generator), aarch64 statically.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_BUILD_TOOLS=ON \
    >/dev/null
cmake --build "$build" -j 4 >/dev/null
cmake -S "$root" -B "$cross" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
    -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ -DCMAKE_EXE_LINKER_FLAGS=-static -DCMAKE_BUILD_TYPE=Release \
    -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_GZIP=ZLIB \
    -DZLIB_LIBRARY=/usr/lib/aarch64-linux-gnu/libz.a -DZLIB_INCLUDE_DIR=/usr/include >/dev/null
cmake --build "$cross" -j 4 --target starsift >/dev/null

# bench/kernels.sh's section of these null magnitudes, its first lines.
text=$work/psc_${lines}_${nulls}
if [ ! -s "$text" ]; then
    "$build/gen_section" 400000 1 "$nulls" > "$work/psc_400000"
    head -n "$lines" "$work/psc_400000" > "$text"
    rm "$work/psc_400000"
fi

# The scanning thread's instructions a line under qemu-aarch64.
aarch64_per_line() { # kernel -> instructions a line
    rm -f "$work/plugin.log"
    STARSIFT_KERNEL=$1 qemu-aarch64 -plugin "$plugin" -d plugin -D "$work/plugin.log" \
        "$cross/starsift" psc_bench "$text" "$work/aarch64_$1.mat" >/dev/null 2>&1 || true
    sed -n 's/^thread 0: //p' "$work/plugin.log" | awk -v lines="$lines" '{ printf "%.0f", $1 / lines }'
}
# The same thread's under callgrind on x86-64 (thread 1 there).
x86_per_line() { # kernel -> instructions a line
    rm -f "$work"/callgrind.out*
    STARSIFT_KERNEL=$1 valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/callgrind.out" \
        "$build/starsift" psc_bench "$text" "$work/x86_$1.mat" >/dev/null 2>&1 || true
    sed -n 's/^summary: *//p' "$work/callgrind.out-01" | awk -v lines="$lines" '{ printf "%.0f", $1 / lines }'
}

echo "== $lines lines, $nulls % null magnitudes; qemu-aarch64 $qemu_version, $(valgrind --version)"
echo
echo "| kernels | instructions a line, aarch64 (qemu plugin) | x86-64 (callgrind) |"
echo "|---|---|---|"
for kernel in portable neon sse2 avx2; do
    case $kernel in
    portable) row="| portable | $(aarch64_per_line portable) | $(x86_per_line portable) |" ;;
    neon) row="| neon | $(aarch64_per_line neon) | |" ;;
    *) row="| $kernel | | $(x86_per_line "$kernel") |" ;;
    esac
    echo "$row"
done
echo
for output in aarch64_neon aarch64_portable x86_sse2 x86_avx2; do
    cmp "$work/x86_portable.mat" "$work/$output.mat"
done
echo "== every variant's .mat the same bytes on both architectures"
