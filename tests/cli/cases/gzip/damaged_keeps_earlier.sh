# A download damaged in its middle (bytes flipped): no column of it is
# kept, by the single run and by --all alike (whose log tells it too). An earlier output of the
# section stays byte for byte as it was; where there was none, none is
# made; no .partial is left; exit status 1.
requires_gzip_build
mkdir good damaged
for i in $(seq 20000); do catalog_line "$i" 2 3 4 5; done > lines
gzip -c lines > damaged/psc_aaa.gz
head -n 100 lines | gzip > good/psc_aaa.gz
size=$(wc -c < damaged/psc_aaa.gz)
printf '\377\377\377\377\377\377\377\377' | dd of=damaged/psc_aaa.gz bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null
gzip -t damaged/psc_aaa.gz 2>/dev/null || echo "gzip -t finds the download damaged"
"$STARSIFT" psc_aaa good/psc_aaa.gz earlier.mat > /dev/null 2>&1
mkdir earlier_out
"$STARSIFT" --all --into earlier_out good > /dev/null 2>&1
# Fetched after the earlier outputs were made: not up to date by them.
touch damaged/psc_aaa.gz
while read -r run earlier; do
    rm -rf out psc_aaa.mat
    mkdir out
    case $run in
    single) output=psc_aaa.mat ;;
    *) output=out/psc_aaa.mat ;;
    esac
    [ "$earlier" = yes ] && cp -p earlier.mat "$output"
    [ "$run" = --all ] && [ "$earlier" = yes ] && cp -p earlier_out/psc_aaa.mat earlier_out/psc_aaa.log out/
    [ -e "$output" ] && cp "$output" before.mat
    case $run in
    single) starsift psc_aaa damaged/psc_aaa.gz psc_aaa.mat 4> report 5> err ;;
    *) starsift --all --into out damaged 4> report 5> err ;;
    esac
    status=$?
    # Where the inflater finds the damage tells how many lines came before.
    sed 's/^\(psc_aaa\|total\)\( *\)[0-9]* *[0-9]*  *0  /\1\2    N      N      0  /' report >&4
    [ "$run" = --all ] && tr -d '\r' < out/psc_aaa.log > log
    # The garbled lines' warnings, as many as the inflater let through
    # before it found the damage, are counted; the rest is passed on.
    grep -v '^Warning: Unexpected character ' err | sed 's/at line [0-9]*/at line N/; s/read line [0-9]*/read line N/' >&5
    [ "$run" = --all ] && grep -v '^Warning: Unexpected character ' log | sed 's/line [0-9]*/line N/'
    if [ ! -e "$output" ]; then state="not there"
    elif [ -e before.mat ] && cmp -s "$output" before.mat; then state="byte for byte as it was"
    else state="changed"; fi
    echo "$run, earlier output: $earlier: exit $status, $output $state; .partial files: $(ls -A . out | grep -c '[.]partial$')"
    rm -f before.mat
done <<'TABLE'
single yes
single no
--all yes
--all no
TABLE
