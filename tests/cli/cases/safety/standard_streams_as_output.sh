# The run's own standard output or error stream named as the output, by
# another name than "-" (/dev/stdout, /dev/fd/1, /proc/self/fd/2, or the
# very file a stream is redirected to): refused before anything is written
# to it, so that the file holds what it held and the run's messages, no
# matrix; a pipe there is refused as a pipe. /dev/null is still written.
skip_on_windows "/dev/stdout, /dev/fd and /proc name no file for a Windows program"
catalog_line 1 2 3 4 5 > psc_aaa
while read -r output stream; do
    printf 'held before\n' > so.mat
    case $stream in
    stdout) "$STARSIFT" psc_aaa psc_aaa "$output" >> so.mat 2>&5 ;;
    stderr) "$STARSIFT" psc_aaa psc_aaa "$output" 2>> so.mat >&4 ;;
    esac
    status=$?
    echo "$output, $stream appended to so.mat: exit $status; so.mat holds:"
    sed 's/^/  /' so.mat
done <<'TABLE'
/dev/stdout stdout
/dev/fd/1 stdout
/proc/self/fd/1 stdout
/dev/stderr stderr
/dev/fd/2 stderr
/proc/self/fd/2 stderr
so.mat stdout
so.mat stderr
TABLE
"$STARSIFT" psc_aaa psc_aaa /dev/stdout 2>&5 | od -c | head -n 2
echo "/dev/stdout, a pipe: exit ${PIPESTATUS[0]}"
starsift psc_aaa psc_aaa /dev/null
echo "/dev/null: exit $?; in the folder: $(ls | tr '\n' ' ')"
