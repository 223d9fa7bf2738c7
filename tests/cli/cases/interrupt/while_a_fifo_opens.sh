# An interrupt while the open of a FIFO awaits its writer, and while the
# first text of one whose writer opened it but sends nothing is awaited:
# for each interrupting signal, the output is not touched, the run says
# so as for any interrupt before the output, and ends with the signal's
# status (not "Interrupted system call" and status 1).
skip_on_windows "the shell's signals do not reach a program under wine; Ctrl-C comes from its console"

# Waits until process PID waits on the FIFO, in its open (no writer yet)
# or its first read, where /proc tells (else a moment's wait stands for
# it): the program catches the signals before it opens its input, so they
# reach a handler then. Its handlers cannot be read from /proc under
# valgrind or qemu, which catch every signal themselves. Builtins only:
# the job's end must not be reported on the case's output.
waits_on_fifo() { # pid
    local where tries=0
    if [ ! -r "/proc/$1/wchan" ]; then
        sleep 0.3
        return 0
    fi
    while [ "$tries" -lt 1200 ] && [ -r "/proc/$1/wchan" ]; do
        where=
        read -r where < "/proc/$1/wchan" 2>/dev/null
        case $where in *partner* | *fifo* | *pipe*) return 0 ;; esac
        sleep 0.05
        tries=$((tries + 1))
    done
}

for writer in none silent; do
    for signal in INT TERM HUP; do
        rm -f feed
        mkfifo feed
        set -m # the background job keeps the default reaction to SIGINT
        "$STARSIFT" psc_aaa feed new.mat >&4 2>&5 &
        pid=$!
        set +m # and no report of its end on the case's output
        # The writer's open returns once the program has opened the FIFO.
        [ "$writer" = silent ] && exec 3>feed
        waits_on_fifo "$pid"
        kill -"$signal" "$pid"
        # A signal taken just before the open (or the read) began leaves it
        # waiting: the later ones change nothing but break that wait.
        tries=0
        while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 120 ]; do
            sleep 0.5
            kill -"$signal" "$pid" 2>/dev/null
            tries=$((tries + 1))
        done
        wait "$pid" 2>/dev/null
        echo "$signal, writer $writer: exit $?"
        [ "$writer" = silent ] && exec 3>&-
    done
done
[ -e new.mat ] || echo "new.mat: not made"
