# A pipe (FIFO) where an output goes is refused at once, never opened: by
# the single run at its output and its .partial, by --all at the section's
# .mat, .log and their .partial. Each run is bounded by timeout, so that a
# run waiting for a reader on the pipe fails the case instead of hanging.
skip_on_windows "a FIFO cannot be made for a program under wine"
catalog_line 1 2 3 4 5 > psc_aaa
while read -r seconds fifo run; do
    rm -rf out outfifo outfifo.partial out.mat out.mat.partial
    mkdir out
    mkfifo "$fifo"
    [ -p "$fifo" ] || echo "no FIFO at $fifo"
    case $run in
    single) timeout -s TERM "$seconds" "$STARSIFT" psc_aaa psc_aaa "${fifo%.partial}" >&4 2>&5 ;;
    *) timeout -s TERM "$seconds" "$STARSIFT" --all --into out psc_aaa >&4 2>&5 ;;
    esac
    status=$?
    echo "$fifo ($run, within $seconds s): exit $status$([ "$status" = 124 ] && echo ': timed out, the run hung');" \
        "there: $(ls -Ad out.mat* outfifo* out/* out/.[!.]* 2>/dev/null | tr '\n' ' ')"
done <<'TABLE'
20 out.mat single
20 out.mat.partial single
3 outfifo single
20 out/psc_aaa.mat --all
20 out/psc_aaa.mat.partial --all
20 out/psc_aaa.log --all
20 out/psc_aaa.log.partial --all
TABLE
