# An interrupt while the text is still coming through a pipe: the
# conversion stops, the columns written stay and the header counts
# exactly the whole columns in the file, no summary, "There were some
# errors!", and the exit status the shell expects of the signal.
skip_on_windows "the shell's signals do not reach a program under wine; Ctrl-C comes from its console"
need_signals_caught INT TERM HUP
set -m # background jobs keep the default reaction to SIGINT
# Many blocks of input (a read in flight when the signal comes is dropped).
seq 300000 | while read -r i; do catalog_line "$i" 2 3 4 5; done > lines
staged_interrupt INT text
staged_interrupt TERM text
staged_interrupt HUP text
