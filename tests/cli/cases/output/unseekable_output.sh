# The column count is written last, over the header: an output that cannot
# seek (a pipe) is refused before anything is written to it. /dev/null can
# seek and stays allowed.
skip_on_windows "a Windows program cannot open a FIFO of the shell as its output"
catalog_line 1 2 3 4 5 > psc_aaa
starsift psc_aaa psc_aaa /dev/null
echo "status $?"
mkfifo pipe
cat pipe > from_pipe &
starsift psc_aaa psc_aaa pipe
status=$?
wait
echo "status $status, $(wc -c < from_pipe) bytes came through the pipe"
