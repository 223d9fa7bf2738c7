# Ctrl-C on a Windows console: what the run wrote before and after the stop
# shows there whole and in order, a path outside ASCII as typed: the
# warnings, then the interrupt's report and "There were some errors!". The
# input holds more warnings than the console shows in minutes, so the run
# is still going when Ctrl-C is typed, once the first warning shows.
# script(1) gives wine a terminal, which the program sees as a console.
only_on_windows "elsewhere a terminal is sent the bytes a file gets"
need_script
mkdir données
for i in $(seq 20000); do catalog_line "$i" 2 3 4 5; echo "bad $i"; done > données/psc_aaa
mkfifo keys
command=$(printf '%q ' "$STARSIFT" psc_aaa données/psc_aaa données/o.mat)
# A wide terminal: the interrupt's report, which names the partial file,
# on one line.
script -qec "stty cols 200; $command; echo \"exit \$?\"" /dev/null < keys > screen.raw &
session=$!
exec 7> keys
# The screen, without the terminal's echo of Ctrl-C, wherever it fell.
shows() { terminal_text screen.raw | sed 's/\^C//g'; }
for _ in $(seq 300); do shows | grep -q '^Warning' && break; sleep 0.1; done
shows | grep -q '^Warning' && echo "a warning shows before Ctrl-C"
printf '\003' >&7
# Bounded: a run that Ctrl-C did not end fails the case, and is ended.
for _ in $(seq 600); do kill -0 "$session" 2>/dev/null || break; sleep 0.1; done
kill "$session" 2>/dev/null && echo "Ctrl-C did not end the run"
wait "$session"
exec 7>&-
shows | tail -3 | sed 's/\(keeps the\) [0-9]* \(columns\)/\1 N \2/; s/ *$//'
echo "warnings before the report: $(shows | head -n -3 | grep -c '^Warning' | sed 's/^[1-9][0-9]*$/some/')"
echo "lines not whole among them: $(shows | head -n -3 | grep -cv '^Warning: Unexpected character .b. at line [0-9]* column 1\.$')"
