# Sourced by the scripts that check another platform's build: converts each
# input with the native build and with the other one, and compares the two
# outputs byte for byte.
#   same_matrices NATIVE OTHER "NAME AND NAME" WORK_FOLDER INPUT...
# Prints a line per identical pair; returns 1 if any pair differs.
same_matrices() {
    local native=$1 other=$2 platforms=$3 work=$4 input status=0
    shift 4
    for input in "$@"; do
        "$native" psc_aaa "$input" "$work/native.mat" >/dev/null 2>&1
        "$other" psc_aaa "$input" "$work/other.mat" >/dev/null 2>&1
        if cmp "$work/native.mat" "$work/other.mat"; then
            echo "identical: $(basename "$input") -> $(stat -c %s "$work/native.mat") bytes on $platforms"
        else
            status=1
        fi
    done
    return "$status"
}
