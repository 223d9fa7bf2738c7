# An interrupt during a run of several sections: each one in flight stops
# between lines with a sound partial file, no .mat appears for it, and the
# exit status is the signal's.
skip_on_windows "the shell's signals do not reach a program under wine; Ctrl-C comes from its console"
need_signals_caught INT
set -m # background jobs keep the default reaction to SIGINT
# Sections long enough that a conversion is still in flight when the first
# partial file is seen: a section of these lines takes a tenth of a second
# or less on a fast processor, so the files are seen to every hundredth.
seq 1200000 | awk '{printf "%d|2|0.06|0.06|90|00000010-7218103|3|0.043|0.044|38.3|4|0.058|0.059|24.1|5|0.089|0.09|16.3|AAA|222|111|000\n", $1}' > psc_aaa
for s in aab aac aad; do cp psc_aaa "psc_$s"; done
"$STARSIFT" --all --jobs 2 --into out >report 2>progress &
pid=$!
set +m # and no report of its end on the case's output
tries=0
while [ -z "$(ls out/*.partial 2>/dev/null)" ] && [ "$tries" -lt 1500 ]; do sleep 0.01; tries=$((tries + 1)); done
kill -INT "$pid"
wait "$pid" 2>/dev/null
echo "exit $?"
sound=yes
for partial in out/*.mat.partial; do
    [ -e "$partial" ] || continue
    check_columns "$partial" | grep -Eq '^ncols ([0-9]+), \1 whole columns in the file, first [0-9]+ in order: yes$' || sound=no
    [ -e "${partial%.partial}" ] && sound=no
done
echo "every partial file sound, none beside a .mat: $sound"
grep -c 'interrupted\|not started' report | sed 's/^[1-9][0-9]*$/some sections interrupted or not started/'
# An interrupt is no fault of the download: those sections are to be rerun.
echo "sections to fetch again: $(grep -c '^Fetch again' report)"
grep '^total ' report | grep -Eq ' ended well, [1-9][0-9]* interrupted(, [1-9][0-9]* not started)?$' &&
    echo "the total line counts the interrupted and the not started apart"
grep -Eq '^Rerun when the cause is mended: .*\((interrupted|not started)\)' report &&
    echo "the interrupted and the not started are to be rerun"
