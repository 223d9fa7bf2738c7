# Level 4 MAT-files a user saved (as scipy's savemat(format='4') writes
# them: little-endian doubles, no padding) at a section's output's place:
# another program's matrix, another section's, the section's name on
# other than 5 rows, two matrices of which the first is the section's.
# Each is left as it is, named by what it holds, with exit status 1, by the
# single run and by --all, at the .mat and at its .partial; only the
# section's own 5-row matrix cut short is replaced.
catalog_line 1 2 3 4 5 > psc_aav
# level4 FILE NAME ROWS COLS [NAME ROWS COLS ...] [cut=BYTES]: the matrices
# one after the other, values 1, 2, ... in column order; cut=N keeps the
# first N bytes.
level4() {
    python3 - "$@" <<'PY'
import struct, sys
path, args = sys.argv[1], sys.argv[2:]
cut = None
if args and args[-1].startswith("cut="):
    cut = int(args.pop()[4:])
data = b""
while args:
    name, rows, cols = args[0].encode(), int(args[1]), int(args[2])
    args = args[3:]
    # type 0 (little-endian full double), rows, columns, no imaginary part,
    # the name's length with its NUL
    data += struct.pack("<5i", 0, rows, cols, 0, len(name) + 1) + name + b"\0"
    data += struct.pack("<%dd" % (rows * cols), *range(1, rows * cols + 1))
open(path, "wb").write(data if cut is None else data[:cut])
PY
}
while read -r file args; do
    # The run of psc_aav writes its own output, psc_aav.mat, in the case's
    # folder (single) and in out (--all); the user's file is put at FILE.
    for place in psc_aav.mat psc_aav.mat.partial out/psc_aav.mat out/psc_aav.mat.partial; do
        rm -rf out psc_aav.mat psc_aav.mat.partial user.mat
        mkdir out
        # shellcheck disable=SC2086
        level4 user.mat $args
        cp user.mat "$place"
        printf '%s at %s (%s bytes): ' "$file" "$place" "$(wc -c < "$place")"
        case $place in
        out/*) starsift --all --into out psc_aav ;;
        *) starsift psc_aav psc_aav psc_aav.mat ;;
        esac
        status=$?
        if cmp -s "$place" user.mat; then state="left as it was"
        elif [ -e "$place" ]; then state="replaced"; else state="not there any more"; fi
        echo "exit $status, $state; the output: $( (show_ncols "${place%.partial}" | sed 's/^== [^:]*: //') )"
    done
done <<'TABLE'
my_results_2x3 my_results 2 3
another_section psc_aab 5 2
section_3x2 psc_aav 3 2
two_matrices psc_aav 5 1 notes 1 4
own_cut_short psc_aav 5 3 cut=60
TABLE
