# An interrupt while a gzip stream is still coming through a pipe: the
# inflation's read that waits for the pipe is broken, and the run ends as
# for text (interrupt/while_text_comes.sh).
skip_on_windows "the shell's signals do not reach a program under wine; Ctrl-C comes from its console"
need_signals_caught INT
requires_gzip_build
set -m # background jobs keep the default reaction to SIGINT
# Enough lines that the gzip stream fills several of the reads that wait
# for the pipe (a read in flight when the signal comes is dropped).
seq 300000 | while read -r i; do catalog_line "$i" 2 3 4 5; done > lines
staged_interrupt INT gzip
