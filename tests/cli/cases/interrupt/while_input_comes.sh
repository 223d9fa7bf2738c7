# An interrupt while the input is still coming through a pipe, text or
# gzip: the conversion stops, the columns written stay and the header counts
# exactly the whole columns in the file, no summary, "There were some
# errors!", and the exit status the shell expects of the signal.
set -m # background jobs keep the default reaction to SIGINT
# Enough lines that the gzip stream too fills several of the reads that
# wait for a pipe (a read in flight when the signal comes is dropped).
seq 300000 | while read -r i; do catalog_line "$i" 2 3 4 5; done > lines
staged_interrupt() { # signal input-kind -> the run's exit status, the output checked
    rm -f feed out.mat
    mkfifo feed
    # The program itself in the background, so that the signal reaches it.
    "$STARSIFT" psc_aaa feed out.mat >&4 2>&5 &
    local pid=$!
    exec 3>feed
    if [ "$2" = gzip ]; then gzip -c lines >&3; else cat lines >&3; fi
    # Once two pieces of columns are on disk (slowly, under valgrind), the
    # program has taken what came and waits for more.
    local tries=0
    while [ "$(wc -c < out.mat 2>/dev/null || echo 0)" -lt 2097152 ] && [ "$tries" -lt 600 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    sleep 0.5
    kill -"$1" "$pid"
    wait "$pid" 2>/dev/null
    local status=$?
    exec 3>&-
    local ncols whole
    ncols=$(od -An -tu4 -j8 -N4 --endian=little out.mat | tr -d ' ')
    whole=$((($(wc -c < out.mat) - 28) / 40))
    check_columns out.mat | grep -q 'in order: yes$' && echo "$1, $2: the columns are lines 1 to ncols"
    echo "$1, $2: exit $status, ncols = the whole columns in the file: $([ "$ncols" = "$whole" ] && echo yes || echo no)," \
        "the two pieces on disk before the signal among them: $([ "$ncols" -ge 52428 ] && echo yes || echo no)"
}
staged_interrupt INT text
staged_interrupt TERM text
staged_interrupt HUP text
if build_reads_gzip; then staged_interrupt INT gzip; else echo "INT, gzip: (no gzip in this build)"; fi
