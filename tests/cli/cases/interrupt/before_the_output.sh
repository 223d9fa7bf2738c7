# An interrupt while the first text is awaited: the output is not touched,
# and the message tells an output that was there (left as it was) from one
# that never was (not made).
skip_on_windows "the shell's signals do not reach a program under wine; Ctrl-C comes from its console"
need_signals_caught INT
catalog_line 1 2 3 4 5 > earlier
"$STARSIFT" psc_aaa earlier kept.mat > /dev/null
cp kept.mat before
for output in kept.mat new.mat; do
    set -m # the background job keeps the default reaction to SIGINT
    rm -f feed
    mkfifo feed
    "$STARSIFT" psc_aaa feed "$output" >&4 2>&5 &
    pid=$!
    set +m # and no report of its end on the case's output
    # The open of the pipe returns once the program has opened it, with its
    # signals caught; nothing is written, so it waits for the first text.
    # One signal ends that wait whenever it comes, before the read of the
    # pipe has begun to wait or after.
    exec 3>feed
    kill -INT "$pid"
    wait "$pid" 2>/dev/null
    echo "$output: exit $?"
    exec 3>&-
done
cmp -s kept.mat before && echo "kept.mat: left as it was"
[ -e new.mat ] || echo "new.mat: not made"
