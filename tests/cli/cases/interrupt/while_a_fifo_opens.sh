# An interrupt while the open of a FIFO awaits its writer, and while the
# first text of one whose writer opened it but sends nothing is awaited:
# for each interrupting signal, the output is not touched, the run says
# so as for any interrupt before the output, and ends with the signal's
# status (not "Interrupted system call" and status 1).
skip_on_windows "the shell's signals do not reach a program under wine; Ctrl-C comes from its console"
need_signals_caught INT TERM HUP


for writer in none silent; do
    for signal in INT TERM HUP; do
        rm -f feed
        mkfifo feed
        set -m # the background job keeps the default reaction to SIGINT
        "$STARSIFT" psc_aaa feed new.mat >&4 2>&5 &
        pid=$!
        set +m # and no report of its end on the case's output
        # The writer's open returns once the program has opened the FIFO,
        # its signals caught: one signal ends the wait for the first text
        # whenever it comes. Without a writer, the signal must come while
        # the open waits, which /proc shows; a signal taken just before the
        # open began leaves it waiting, so where /proc cannot show it the
        # signal is sent again until the run has ended (the later ones
        # change nothing but break that wait).
        if [ "$writer" = silent ]; then
            exec 3>feed
            kill -"$signal" "$pid"
        elif wait_until_in_call "$pid" open; then
            kill -"$signal" "$pid"
        else
            while kill -"$signal" "$pid" 2>/dev/null; do sleep 0.5; done
        fi
        wait "$pid" 2>/dev/null
        echo "$signal, writer $writer: exit $?"
        [ "$writer" = silent ] && exec 3>&-
    done
done
[ -e new.mat ] || echo "new.mat: not made"
