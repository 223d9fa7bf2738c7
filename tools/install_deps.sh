#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing,
# with one apt-get update first, and nothing when all are there. Shared by
# .ci/run, the memcheck, big-endian, fuzz and benchmark scripts.
#   tools/install_deps.sh PACKAGE...
# The name clang-runtime stands for the clang runtime that matches the
# installed clang (libclang-rt-N-dev), installed after clang itself.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
updated=0
install_missing() {
    local need=() package
    for package in "$@"; do
        dpkg -s "$package" >/dev/null 2>&1 || need+=("$package")
    done
    [ ${#need[@]} -gt 0 ] || return 0
    if [ "$updated" = 0 ]; then
        apt-get update -qq
        updated=1
    fi
    echo "== installing ${need[*]}"
    apt-get install -y -qq "${need[@]}" >/dev/null
}
packages=()
want_clang_runtime=0
for package in "$@"; do
    if [ "$package" = clang-runtime ]; then want_clang_runtime=1; else packages+=("$package"); fi
done
install_missing "${packages[@]}"
if [ "$want_clang_runtime" = 1 ]; then
    install_missing clang
    major=$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
    install_missing "libclang-rt-$major-dev"
fi
