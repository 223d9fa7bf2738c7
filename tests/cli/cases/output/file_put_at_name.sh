# A file put at the output's name while the run converts is not replaced:
# the name is looked at again before the written file takes it. The input
# is a FIFO the case feeds: the rest of it is sent only once the output is
# begun and the file is in place. A user's text there, and a user's file
# moved over an earlier output of starsift, both stay byte for byte; the
# columns stay beside them in the .partial, and the run fails.
skip_on_windows "a FIFO cannot be made for a program under wine"
seq 12000 | awk '{printf "%d|2|0.06|0.06|90|00000010-7218103|3|0.043|0.044|38.3|4|0.058|0.059|24.1|5|0.089|0.09|16.3|AAA|222|111|000\n", $1}' > psc_aaa
printf 'my own table\n1 2 3\n' > mine
"$STARSIFT" psc_aaa psc_aaa earlier.mat > /dev/null
while read -r staging; do
    echo "== $staging"
    rm -f feed psc_aaa.mat psc_aaa.mat.partial
    case $staging in
    "a text written") echo "user's important notes" > user.copy ;;
    *)
        cp mine user.copy
        cp earlier.mat psc_aaa.mat
        ;;
    esac
    mkfifo feed
    "$STARSIFT" psc_aaa feed psc_aaa.mat >&4 2>&5 &
    pid=$!
    exec 3>feed
    head -n 10000 psc_aaa >&3
    # The output is begun once the check at the start has passed, the
    # input's first piece read (the program reads it in large blocks).
    while [ ! -e psc_aaa.mat.partial ] && kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    case $staging in
    "a text written") echo "user's important notes" > psc_aaa.mat ;;
    *) cp mine moved && mv moved psc_aaa.mat ;;
    esac
    [ -e psc_aaa.mat.partial ] && cmp -s psc_aaa.mat user.copy &&
        echo "staged: the run's output begun, the user's file at its name"
    tail -n +10001 psc_aaa >&3
    exec 3>&-
    wait "$pid"
    echo "exit $?"
    cmp -s psc_aaa.mat user.copy && echo "psc_aaa.mat: the user's file, byte for byte"
    check_columns psc_aaa.mat.partial
done <<'TABLE'
a text written
moved over an earlier output
TABLE
