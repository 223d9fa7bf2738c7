# shellcheck shell=bash
# Helpers for the command-line case scripts. A case script runs in a
# scratch folder of its own with $STARSIFT, $FAULT_SHIM and $EXAMPLES set,
# and $LOCK_HOLDER where the tests' lock_holder is built (hold_sections).
#
# What the program prints is kept apart from what the script prints: the
# program's standard output and error stream (through `starsift` and
# `starsift_with_faults`) are compared with NAME.stdout and NAME.stderr;
# everything else the script prints (file bytes, listings, its own checks)
# is the probe, compared with NAME.probe. A script that wants some of the
# program's error stream for itself redirects descriptor 5 for that run, and
# may write to 4 and 5 to pass text on as the program's.

STARSIFT_STATUS=0

# Runs the program. Its exit status becomes the case's, unless the script
# exits with a status of its own.
starsift() {
    "$STARSIFT" "$@" >&4 2>&5
    STARSIFT_STATUS=$?
    return "$STARSIFT_STATUS"
}

# Runs the program with the fault shim preloaded; the FAULT_* variables
# choose the fault (see tests/faults/fault_shim.cpp). The shim must be seen
# active in the program's process, or the case fails: a fault case never
# passes by running without its fault.
starsift_with_faults() {
    if [ -n "${STARSIFT_NO_SHIM:-}" ]; then
        echo "skipped: the fault shim cannot be preloaded into this build ($STARSIFT_NO_SHIM)" >&2
        exit 77
    fi
    local mark
    mark=$(mktemp -u "$PWD/.shim-active.XXXXXX")
    FAULT_SHIM_MARK=$mark LD_PRELOAD="$FAULT_SHIM" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$STARSIFT" "$@" >&4 2>&5
    STARSIFT_STATUS=$?
    if [ ! -e "$mark" ]; then
        echo "FAULT SHIM NOT ACTIVE: $FAULT_SHIM was not loaded into the program, so no fault was staged" >&2
        exit 2
    fi
    rm -f "$mark"
    return "$STARSIFT_STATUS"
}

# Runs the program as the unprivileged user nobody when the tests run as
# root (a permission fault means nothing to root), from a copy that user
# can reach; skips the case (77) where that cannot be done here.
starsift_unprivileged() {
    if [ "$(id -u)" != 0 ]; then
        starsift "$@"
        return
    fi
    if ! command -v setpriv >/dev/null; then
        echo "skipped: running as root and setpriv is missing" >&2
        exit 77
    fi
    local as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    # The case's folder and the files in it are opened to every user.
    chmod a+rx "$(dirname "$PWD")" "$PWD"
    find . -maxdepth 1 -type f -exec chmod a+r {} +
    if ! "${as_nobody[@]}" test -x "$PWD"; then
        echo "skipped: the unprivileged user cannot enter the case's folder $PWD" >&2
        exit 77
    fi
    local program=$STARSIFT
    if ! "${as_nobody[@]}" "$program" 2>/dev/null | grep -q '^Usage: '; then
        # Not reachable where it is built: a copy in a folder of its own
        # under /tmp, which every user may enter.
        local copies
        copies=$(mktemp -d /tmp/starsift-unprivileged.XXXXXX)
        chmod 755 "$copies"
        cp "$STARSIFT" "$copies/starsift"
        program=$copies/starsift
        if ! "${as_nobody[@]}" "$program" 2>/dev/null | grep -q '^Usage: '; then
            rm -rf "$copies"
            echo "skipped: the unprivileged user cannot run $STARSIFT here, not even from a copy in /tmp" >&2
            exit 77
        fi
    fi
    "${as_nobody[@]}" "$program" "$@" >&4 2>&5
    STARSIFT_STATUS=$?
    [ "$program" = "$STARSIFT" ] || rm -rf "$(dirname "$program")"
    return "$STARSIFT_STATUS"
}

# A file's size and bytes in hexadecimal, 16 a row; or that it is not there.
show() {
    if [ ! -e "$1" ]; then
        echo "== $1: not there"
        return
    fi
    echo "== $1: $(wc -c < "$1") bytes"
    od -An -tx1 -v "$1" | sed 's/^ //'
}

# The header's ncols field and the file's size; or that it is not there.
show_ncols() {
    if [ ! -e "$1" ]; then
        echo "== $1: not there"
        return
    fi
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
    if [ ! -e "$1" ]; then
        echo "$1: not there"
        return
    fi
    size=$(wc -c < "$1")
    ncols=$(od -An -tu4 -j8 -N4 --endian=little "$1" | tr -d ' ')
    whole=$(( size > 28 ? (size - 28) / 40 : 0 ))
    in_order=$(tail -c +29 "$1" | head -c $((ncols * 40)) | od -An -tf8 -w40 -v --endian=little |
        awk -v n="$ncols" '$1 != NR { bad = 1 } END { print (bad || NR != n) ? "no" : "yes" }')
    echo "ncols $ncols, $whole whole columns in the file, first $ncols in order: $in_order"
}

# Whether the build under test reads gzip input: it converts an empty
# compressed section.
build_reads_gzip() {
    local probe status
    probe=$(mktemp -d)
    : | gzip > "$probe/p.gz"
    "$STARSIFT" p "$probe/p.gz" "$probe/p.mat" >/dev/null 2>&1
    status=$?
    rm -rf "$probe"
    [ "$status" = 0 ]
}

# Skips the case (77) unless the build reads gzip input, or unless it does not.
requires_gzip_build() {
    build_reads_gzip || { echo "skipped: this build reads no gzip input" >&2; exit 77; }
}
requires_build_without_gzip() {
    ! build_reads_gzip || { echo "skipped: this build reads gzip input" >&2; exit 77; }
}

# For the interrupt cases: runs the program on a pipe fed with the file
# `lines` (as text, or gzip-compressed), sends it the signals in $1 (one,
# or several in quick succession: "INT TERM") once two pieces of columns are
# on disk, and prints its exit status and whether the header counts exactly
# the whole columns in the file, lines 1 to ncols in order. The program's
# interrupt message is passed on with its count of columns checked against
# the header and put as N, which depends on how much of the pipe was read.
# Waits until no signal sent to process PID is pending, where /proc tells;
# returns at once where it does not. Builtins only: a command run here
# would let the shell report the background job's end (set -m) on the
# case's output.
wait_until_taken() { # pid
    local key value
    while [ -r "/proc/$1/status" ]; do
        value=
        # The error stream goes first: the process may end between the
        # look above and this read, whose failure says nothing then.
        while read -r key value; do [ "$key" = ShdPnd: ] && break; done 2>/dev/null < "/proc/$1/status"
        case $value in *[1-9a-f]*) ;; *) return 0 ;; esac
    done
}

# Waits until a thread of process PID is blocked in one of the system
# calls named (x86-64 Linux's numbers, as /proc/PID/task/*/syscall shows
# them: valgrind and qemu-user make the program's calls as the host's), or
# has ended. Returns 1 at once where /proc shows no system call (another
# system or processor, or a kernel without it). Builtins only, as
# wait_until_taken.
# @return 0 once one is blocked there, 1 where it cannot be seen.
wait_until_in_call() { # pid call...
    local pid=$1 thread number rest call seen
    shift
    [ "${HOSTTYPE:-}" = x86_64 ] || return 1
    while kill -0 "$pid" 2>/dev/null; do
        seen=no
        for thread in /proc/"$pid"/task/*/syscall; do
            number=
            read -r number rest 2>/dev/null < "$thread" || continue
            seen=yes
            for call in "$@"; do
                case $call in
                open) [ "$number" = 2 ] || [ "$number" = 257 ] && return 0 ;;
                read) [ "$number" = 0 ] && return 0 ;;
                pselect) [ "$number" = 270 ] && return 0 ;;
                esac
            done
        done
        [ "$seen" = yes ] || return 1
        sleep 0.02
    done
}

staged_interrupt() { # signals text|gzip
    rm -f feed out.mat out.mat.partial
    mkfifo feed
    # The program itself in the background, so that the signal reaches it.
    "$STARSIFT" psc_aaa feed out.mat >&4 2>interrupt.err &
    local pid=$!
    exec 3>feed
    if [ "$2" = gzip ]; then gzip -c lines >&3; else cat lines >&3; fi
    # Once two pieces of columns are on disk (slowly, under valgrind), the
    # signal may come at any moment: in a line, between two, or while a
    # read waits for the pipe, which it then ends. It writes beside the
    # output's name until the run ends well.
    while [ "$(wc -c < out.mat.partial 2>/dev/null || echo 0)" -lt 2097152 ] && kill -0 "$pid" 2>/dev/null; do
        sleep 0.1
    done
    # The later signals follow once the first has been taken: a process
    # not running when several arrive is handed the lowest-numbered first,
    # whatever order they were sent in (so under valgrind, always).
    local signal first=yes
    for signal in $1; do
        kill -"$signal" "$pid" 2>/dev/null
        if [ "$first" = yes ]; then
            first=no
            wait_until_taken "$pid"
        fi
    done
    wait "$pid" 2>/dev/null
    local status=$?
    exec 3>&-
    local ncols whole
    ncols=$(od -An -tu4 -j8 -N4 --endian=little out.mat.partial | tr -d ' ')
    whole=$((($(wc -c < out.mat.partial) - 28) / 40))
    grep -q "^Interrupted: out.mat.partial keeps the $ncols columns written before the stop.\$" interrupt.err &&
        echo "$1, $2: the message counts the header's columns"
    [ -e out.mat ] || echo "$1, $2: out.mat not made"
    sed 's/^\(Interrupted: .* keeps the \)[0-9]*\( columns\)/\1N\2/' interrupt.err >&5
    check_columns out.mat.partial | grep -q 'in order: yes$' && echo "$1, $2: the columns are lines 1 to ncols"
    echo "$1, $2: exit $status, ncols = the whole columns in the file: $([ "$ncols" = "$whole" ] && echo yes || echo no)," \
        "the two pieces on disk before the signal among them: $([ "$ncols" -ge 52428 ] && echo yes || echo no)"
}

# Skips the case (77) where a signal it sends was ignored when the case's
# shell started (nohup ignores SIGHUP, a background job of a shell without
# job control SIGINT): the program leaves such a signal ignored, as it
# must, and a case that waits for its effect would wait for ever.
need_signals_caught() { # signal...
    local signal
    for signal in "$@"; do
        case $(trap -p "$signal") in
        "trap -- '' SIG$signal")
            echo "skipped: SIG$signal is ignored where the tests run (nohup?), so the program ignores it too" >&2
            exit 77
            ;;
        esac
    done
}

# Skips the case (77) where the program under test is a Windows build,
# saying why.
skip_on_windows() {
    if [ -n "${STARSIFT_WINDOWS:-}" ]; then
        echo "skipped on Windows: $1" >&2
        exit 77
    fi
}

# Skips the case (77) unless the program under test is a Windows build,
# saying why.
only_on_windows() {
    if [ -z "${STARSIFT_WINDOWS:-}" ]; then
        echo "skipped but on Windows: $1" >&2
        exit 77
    fi
}

# Skips the case (77) where script(1) cannot give the program a terminal.
need_script() {
    if ! command -v script >/dev/null || ! script -qec true /dev/null < /dev/null >/dev/null 2>&1; then
        echo "skipped: no script(1) that gives a terminal here" >&2
        exit 77
    fi
}

# The text a terminal was sent (in file $1), as it shows it: the cursor's
# steps right (how wine's console draws blanks) as blanks, the other
# terminal controls and the CRs left out, and with them a last piece of
# controls after the last newline.
terminal_text() {
    LC_ALL=C awk '{
        ended = /\r$/
        while (match($0, /\033\[[0-9]*C/)) {
            n = substr($0, RSTART + 2, RLENGTH - 3) + 0
            $0 = substr($0, 1, RSTART - 1) sprintf("%*s", n ? n : 1, "") substr($0, RSTART + RLENGTH)
        }
        gsub(/\033\[[0-9;?]*[A-Za-z]/, "")
        gsub(/\r/, "")
        if (ended || $0 != "") print
    }' "$1"
}

# Runs the program on a terminal that script(1) makes, with the arguments
# given as a shell takes them (a quoted '2>file' redirects a stream away from
# the terminal), and prints what the terminal shows (terminal_text).
on_terminal() {
    local command
    command=$(printf '%q ' "$STARSIFT")
    script -qec "$command$*" /dev/null < /dev/null > screen.raw
    terminal_text screen.raw
}

# Skips the case (77) where the tests have no libmatio, the independent
# reader; a case that loads with it calls this before its first step.
need_matio() {
    if [ -z "${MAT_LOAD:-}" ]; then
        echo "skipped: the tests were built without libmatio, the reader this case loads with" >&2
        exit 77
    fi
}

# Prints what libmatio finds in a MAT-file, and whether it loads.
matio_loads() {
    "$MAT_LOAD" "$1" && echo "libmatio loads $1"
}

# Stages another run converting sections: lock_holder (tests/lock_holder.cpp)
# takes the locks of the SECTIONs in FOLDER, and holds them from this
# function's return until let_go_of_sections. Where it does not say "held"
# (a section held already, an error) what it said is printed and the
# function returns 1. Skips the case (77) where the tests have no
# lock_holder. The holder's standard input and output are descriptors 6 and
# 7 of the script: a program started in the background meanwhile is given
# 6>&- 7<&-, or the holder waits for that program's end too.
hold_sections() { # folder section...
    if [ -z "${LOCK_HOLDER:-}" ]; then
        echo "skipped: the tests' lock_holder, which stages another run, is not known here (LOCK_HOLDER)" >&2
        exit 77
    fi
    LOCK_HOLDER_PIPES=$(mktemp -d)
    mkfifo "$LOCK_HOLDER_PIPES/in" "$LOCK_HOLDER_PIPES/out"
    "$LOCK_HOLDER" "$@" < "$LOCK_HOLDER_PIPES/in" > "$LOCK_HOLDER_PIPES/out" &
    LOCK_HOLDER_PID=$!
    # Each pipe opened in the order the holder's shell opens them.
    exec 6> "$LOCK_HOLDER_PIPES/in" 7< "$LOCK_HOLDER_PIPES/out"
    local said=
    IFS= read -r said <&7
    if [ "$said" != held ]; then
        echo "lock_holder $*: ${said:-said nothing}"
        let_go_of_sections
        return 1
    fi
}

# Ends the run hold_sections staged: its standard input closed, it gives
# the locks back and closes the folder's lock.
# @return its exit status (0).
let_go_of_sections() {
    exec 6>&-
    wait "$LOCK_HOLDER_PID"
    local status=$?
    exec 7<&-
    rm -rf "$LOCK_HOLDER_PIPES"
    return "$status"
}

# Skips the case (77) unless a file-size limit of KIB KiB (ulimit -f) can be
# set here in a subshell and a write past it is cut at the limit and ends
# the writer by SIGXFSZ, as it would end the program unless the program
# ignores that signal itself. Windows has no such limit: wine's process
# takes it, not the program, and dies of it.
need_file_size_limit() { # kib
    skip_on_windows "a file-size limit is a POSIX process's; Windows has none, and wine dies of its signal"
    local status size
    # The shell's own word on the writer's end goes with the group's stream.
    { (ulimit -f "$1" && exec head -c $(($1 * 1024 + 1)) /dev/zero > .limit_probe); } 2>/dev/null
    status=$?
    size=$(wc -c < .limit_probe 2>/dev/null || echo none)
    rm -f .limit_probe
    if [ "$size" != $(($1 * 1024)) ] || [ "$status" != $((128 + $(kill -l XFSZ))) ]; then
        echo "skipped: a write past a file-size limit of $1 KiB is not cut there by SIGXFSZ here (head: status $status, $size bytes)" >&2
        exit 77
    fi
}

# Runs the program as `starsift` does, under a file-size limit of KIB KiB
# (ulimit -f) that holds for that run only.
starsift_with_file_size_limit() { # kib arguments...
    local kib=$1
    shift
    (ulimit -f "$kib" && "$STARSIFT" "$@") >&4 2>&5
    STARSIFT_STATUS=$?
    return "$STARSIFT_STATUS"
}
