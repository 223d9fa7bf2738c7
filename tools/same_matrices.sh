# shellcheck shell=bash
# Sourced by the scripts that check another platform's build: converts each
# input with the native build and with the other one, and compares the two
# outputs byte for byte.
#   same_matrices NATIVE OTHER "NAME AND NAME" WORK_FOLDER INPUT...
# Prints a line per identical pair; returns 1 if any pair differs, or if an
# input gave no output to compare (either build, or both, refused it).
same_matrices() {
    local native=$1 other=$2 platforms=$3 work=$4 input status=0
    shift 4
    for input in "$@"; do
        # No output of an earlier input may stand in for one not written.
        rm -f "$work/native.mat" "$work/other.mat"
        "$native" psc_aaa "$input" "$work/native.mat" >/dev/null 2>&1
        "$other" psc_aaa "$input" "$work/other.mat" >/dev/null 2>&1
        if [ ! -e "$work/native.mat" ] || [ ! -e "$work/other.mat" ]; then
            local refused="both builds"
            [ -e "$work/native.mat" ] && refused="the other build"
            [ -e "$work/other.mat" ] && refused="the native build"
            echo "nothing to compare on $platforms: $refused refused $(basename "$input")"
            status=1
        elif cmp "$work/native.mat" "$work/other.mat"; then
            echo "identical: $(basename "$input") -> $(stat -c %s "$work/native.mat") bytes on $platforms"
        else
            status=1
        fi
    done
    return "$status"
}
