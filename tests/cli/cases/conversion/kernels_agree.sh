# Each kernel variant, forced by STARSIFT_KERNEL, converts the same input to
# the same bytes, summary and warnings: the sample section, then lines whose
# fields and newline lie at every offset to the 64-byte windows the kernels
# classify, nulls, a NUL, CR LF, lines up to the longest accepted, and a
# line too long, which ends the conversion. The variants are those of the
# build's architecture (x86-64's or AArch64's) beside the portable ones; one
# this processor cannot run is left out, and the case then says so and
# counts as skipped, as does a build with the portable kernels alone.
pad() { printf "%$1s" | tr ' ' x; }
{
    cat "$EXAMPLES/psc_aaa"
    for width in $(seq 0 140); do
        catalog_line 1.5 -2.25 10.125 11.5 12.75 | sed "s/|0.06|/|$(pad "$width")|/"
    done
    # Fields 8 and 14 widened: the separators behind field 7 spread over
    # one window, then two.
    for width in $(seq 0 70); do
        catalog_line 1.5 -2.25 10.125 11.5 12.75 | sed "s/|0.043|/|$(pad "$width")|/"
        catalog_line 1.5 -2.25 10.125 11.5 12.75 | sed "s/|24.1|/|$(pad "$width")|/"
    done
    catalog_line 1.5 -2.25 '\N' 11.5 12.75
    catalog_line 1.5 -2.25 10.125 11.5 12.75 | sed 's/|90|/|9\x000|/'
    catalog_line 1.5 -2.25 10.125 11.5 '12.75' | sed 's/$/\r/'
    for length in $(seq 110 1019); do
        line=$(catalog_line 3.25 4.5 5.75 6.125 7.5)
        printf '%s%s\n' "$line" "$(pad $((length - ${#line} - 1)))"
    done
    catalog_line 8.5 9.5 10.5 11.5 12.5 | sed "s/$/$(pad 1000)/"
    catalog_line 1 2 3 4 5
} > psc_aaa
# The architecture's variants: those of the family of which this build runs one.
variants=
for family in "sse2 avx2 avx512" neon; do
    for kernel in $family; do
        STARSIFT_KERNEL=$kernel "$STARSIFT" --version > /dev/null 2>&1 && variants=$family
    done
done
if [ -z "$variants" ]; then
    echo "skipped: this build holds the portable kernels alone" >&2
    exit 77
fi
lacking=
agreed=yes
STARSIFT_KERNEL=portable "$STARSIFT" psc_aaa psc_aaa portable.mat > portable.out 2> portable.err
portable_status=$?
echo "portable: status $portable_status"
for kernel in $variants; do
    if ! STARSIFT_KERNEL=$kernel "$STARSIFT" --version > /dev/null 2> refused.txt; then
        if grep -q "cannot run the kernel" refused.txt; then lacking="$lacking $kernel"; else cat refused.txt; agreed=no; fi
        continue
    fi
    STARSIFT_KERNEL=$kernel "$STARSIFT" psc_aaa psc_aaa "$kernel.mat" > "$kernel.out" 2> "$kernel.err"
    status=$?
    [ "$status" = "$portable_status" ] || { echo "$kernel: status $status, portable's $portable_status"; agreed=no; }
    for kind in mat out err; do
        cmp -s "portable.$kind" "$kernel.$kind" || { echo "$kernel: its .$kind differs from portable's"; agreed=no; }
    done
done
echo "== portable: the summary, $(wc -l < portable.err) lines of warnings, the last"
# (Without the CR before each newline that a Windows console stream has.)
tr -d '\r' < portable.out
tail -1 portable.err | tr -d '\r'
show_ncols portable.mat
[ "$agreed" = yes ] || exit 1
if [ -n "$lacking" ]; then
    echo "skipped: this processor cannot run the kernels$lacking; the others agreed" >&2
    exit 77
fi
echo "every variant agreed with portable's bytes"
