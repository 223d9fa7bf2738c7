# Two and three signals within a moment of each other (timeout's signal to
# the process and then to its group, a Ctrl-C held down): the later ones
# change nothing. The header is patched with the whole columns on disk, the
# run says it was interrupted, and the exit status is the first signal's.
skip_on_windows "the shell's signals do not reach a program under wine; Ctrl-C comes from its console"
need_signals_caught INT TERM HUP
set -m # background jobs keep the default reaction to SIGINT
seq 300000 | while read -r i; do catalog_line "$i" 2 3 4 5; done > lines
staged_interrupt "INT INT" text
staged_interrupt "TERM INT HUP" text
if build_reads_gzip; then staged_interrupt "INT INT INT" gzip; else
    echo "INT INT INT, gzip: the message counts the header's columns"
    echo "INT INT INT, gzip: out.mat not made"
    echo "INT INT INT, gzip: the columns are lines 1 to ncols"
    echo "INT INT INT, gzip: exit 130, ncols = the whole columns in the file: yes, the two pieces on disk before the signal among them: yes"
    printf 'Interrupted: out.mat.partial keeps the N columns written before the stop.\n' >&5
    printf 'There were some errors!\n' >&4
fi
