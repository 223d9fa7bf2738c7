# shellcheck shell=bash
# Sourced by the scripts that check a build for another processor under
# qemu-user: runs every command-line case against that build, then compares
# its output of the sample and of the given sections with the native
# build's, byte for byte.
#   cases_under_qemu QEMU CROSS_BINARY NATIVE_BUILD "NAME" INPUT...
# QEMU is qemu-user's program for the processor (qemu-s390x, qemu-aarch64),
# NAME the processor's name in the messages. Returns 1 if anything failed.
cases_under_qemu() {
    local qemu=$1 binary=$2 native=$3 name=$4 root
    shift 4
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    # qemu keeps the name the program was invoked by, for the usage text. The
    # binary and its wrapper lie in a folder every user may enter, for the
    # case that runs the program as an unprivileged user.
    local work wrapper failed=0
    work=$(mktemp -d "/tmp/starsift-$name.XXXXXX")
    chmod 755 "$work"
    cp "$binary" "$work/starsift"
    wrapper=$work/starsift-qemu
    # shellcheck disable=SC2016 # the wrapper's own "$0" and "$@"
    printf '#!/bin/sh\nexec %s -0 "$0" "%s" "$@"\n' "$qemu" "$work/starsift" > "$wrapper"
    chmod 755 "$wrapper" "$work/starsift"

    # The cases that load a file with libmatio do so with the native reader.
    if [ -x "$native/tests/mat_load" ]; then export MAT_LOAD=$native/tests/mat_load; fi
    # Another run is staged by the native lock_holder: the emulated
    # program's locks are the host's.
    if [ -x "$native/tests/lock_holder" ]; then export LOCK_HOLDER=$native/tests/lock_holder; fi
    STARSIFT_NO_SHIM="static $name binary under qemu" STARSIFT_WRAPPED=qemu \
        "$root/tests/cli/run_all.sh" "$wrapper" /dev/null "command-line cases on $name" || failed=1

    source "$root/tools/same_matrices.sh"
    same_matrices "$native/starsift" "$wrapper" "x86-64 and $name" "$work" "$root/examples/psc_aaa" "$@" || failed=1
    rm -rf "$work"
    return "$failed"
}
