#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing,
# with one apt-get update first, and nothing when all are there. Shared by
# .ci/run, the memcheck, big-endian, fuzz and benchmark scripts.
#   tools/install_deps.sh PACKAGE...
# The name clang-runtime stands for the clang runtime that matches the
# installed clang (libclang-rt-N-dev), installed after clang itself.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
# Another apt-get (a second run of these scripts, a machine's own upgrades
# at boot) may hold the package locks: wait for them rather than fail.
wait_for_locks=(-o DPkg::Lock::Timeout=600)
updated=0
# apt-get update does not wait for the lists' lock whatever the option:
# tried again while another holds it, for ten minutes at most.
update_waiting_for_lock() {
    local tries=0 said
    until said=$(apt-get "${wait_for_locks[@]}" update -qq 2>&1); do
        if ! grep -q 'Could not get lock' <<<"$said" || [ "$tries" -ge 120 ]; then
            printf '%s\n' "$said" >&2
            return 1
        fi
        tries=$((tries + 1))
        sleep 5
    done
    [ -z "$said" ] || printf '%s\n' "$said"
}
native=$(dpkg --print-architecture)
# Whether PACKAGE is installed: for a name without an architecture, its
# instance of this machine's architecture or of all (dpkg -s refuses a
# name of which another architecture's instance is installed as well,
# as zlib1g-dev beside the arm64 one the cross builds add).
installed() { # package
    case $1 in
    *:*) dpkg -s "$1" >/dev/null 2>&1 ;;
    *) dpkg-query -W -f='${db:Status-Abbrev} ${Architecture}\n' "$1" 2>/dev/null | grep -Eq "^ii +($native|all)\$" ;;
    esac
}
install_missing() {
    local need=() package
    for package in "$@"; do
        installed "$package" || need+=("$package")
    done
    [ ${#need[@]} -gt 0 ] || return 0
    if [ "$updated" = 0 ]; then
        update_waiting_for_lock
        updated=1
    fi
    echo "== installing ${need[*]}"
    apt-get "${wait_for_locks[@]}" install -y -qq "${need[@]}" >/dev/null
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
