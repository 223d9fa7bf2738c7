# The column count is written last, over the header: an output that cannot
# seek (a pipe) is refused before it is opened, as the open of a FIFO
# waits for a reader. /dev/null can seek and stays allowed.
skip_on_windows "a Windows program cannot open a FIFO of the shell as its output"
catalog_line 1 2 3 4 5 > psc_aaa
starsift psc_aaa psc_aaa /dev/null
echo "status $?"
mkfifo pipe
timeout 20 "$STARSIFT" psc_aaa psc_aaa pipe 2>&5
echo "status $?, still a pipe: $([ -p pipe ] && echo yes || echo no)"
ls
