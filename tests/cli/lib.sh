# Helpers for the command-line case scripts.

starsift() { "$STARSIFT" "$@"; }

# Runs starsift with the fault shim preloaded; the FAULT_* variables choose
# the fault (see tests/faults/fault_shim.cpp).
starsift_with_faults() {
    if [ -n "${STARSIFT_NO_SHIM:-}" ]; then
        echo "skipped: the fault shim cannot be preloaded into this build ($STARSIFT_NO_SHIM)" >&2
        exit 77
    fi
    LD_PRELOAD="$FAULT_SHIM" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$STARSIFT" "$@"
}

# A file's size and bytes in hexadecimal, 16 a row.
show() {
    echo "== $1: $(wc -c < "$1") bytes"
    od -An -tx1 -v "$1" | sed 's/^ //'
}

# The header's ncols field and the file's size.
show_ncols() {
    echo "== $1: $(wc -c < "$1") bytes, ncols $(od -An -tu4 -j8 -N4 --endian=little "$1" | tr -d ' ')"
}

# A catalog line with the given fields 1, 2, 7, 11 and 15.
catalog_line() {
    printf '%s|%s|0.06|0.06|90|00000010-7218103|%s|0.043|0.044|38.3|%s|0.058|0.059|24.1|%s|0.089|0.09|16.3|AAA|222|111|000\n' "$@"
}

# For an output of section psc_aaa whose line i had ra = i: the header's
# ncols, the whole columns in the file, and whether the first ncols columns
# are lines 1, 2, ... in order (nothing invented, nothing out of place).
check_columns() {
    local size ncols whole in_order
    size=$(wc -c < "$1")
    ncols=$(od -An -tu4 -j8 -N4 --endian=little "$1" | tr -d ' ')
    whole=$(( size > 28 ? (size - 28) / 40 : 0 ))
    in_order=$(tail -c +29 "$1" | head -c $((ncols * 40)) | od -An -tf8 -w40 -v --endian=little |
        awk -v n="$ncols" '$1 != NR { bad = 1 } END { print (bad || NR != n) ? "no" : "yes" }')
    echo "ncols $ncols, $whole whole columns in the file, first $ncols in order: $in_order"
}
