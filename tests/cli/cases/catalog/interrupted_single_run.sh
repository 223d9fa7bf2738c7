# A single run stopped by Ctrl-C leaves its columns in psc_aaa.mat.partial,
# which counts the columns it holds, and no psc_aaa.mat: the catalog run
# converts the section whole and removes the partial file.
skip_on_windows "the shell's signals do not reach a program under wine; Ctrl-C comes from its console"
need_signals_caught INT
set -m # the background job keeps the default reaction to SIGINT
seq 60000 | awk '{printf "%d|2|0.06|0.06|90|00000010-7218103|3|0.043|0.044|38.3|4|0.058|0.059|24.1|5|0.089|0.09|16.3|AAA|222|111|000\n", $1}' > psc_aaa
touch -d '1 hour ago' psc_aaa
mkfifo feed
"$STARSIFT" psc_aaa feed psc_aaa.mat >/dev/null 2>interrupt.err &
pid=$!
set +m # and no report of its end on the case's output
exec 3>feed
head -n 40000 psc_aaa >&3
# Once a piece of columns is on disk the interrupt may come at any moment:
# in a line, between two, or while a read waits for the pipe.
while [ "$(wc -c < psc_aaa.mat.partial 2>/dev/null || echo 0)" -lt 1048576 ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
done
kill -INT "$pid"
wait "$pid" 2>/dev/null
echo "single run: exit $?"
exec 3>&-
rm feed
grep -q '^Interrupted: psc_aaa.mat.partial keeps the [0-9]* columns written before the stop.$' interrupt.err &&
    echo "single run: interrupted with a .mat.partial of its columns so far"
[ -e psc_aaa.mat ] || echo "single run: no psc_aaa.mat"
ncols=$(od -An -tu4 -j8 -N4 --endian=little psc_aaa.mat.partial | tr -d ' ')
echo "its .mat.partial: between 1 and 40000 columns: $([ "$ncols" -ge 1 ] && [ "$ncols" -le 40000 ] && echo yes || echo no)"
starsift --all --jobs=1 5>/dev/null; echo "catalog run: status $?"
check_columns psc_aaa.mat
ls
