# The status line fits its terminal: each redraw is at most the width less
# one column (a console wraps as soon as its last column is written), the
# bytes and then the time left left out where the width is short. The
# width comes from the terminal, else from COLUMNS, else it is 80.
skip_on_windows "script(1) gives no Windows console"
need_script
mkdir sections
for s in psc_aaa psc_aab; do
    seq 4000 | while read -r i; do catalog_line "$i" 2 3 4 5; done > "sections/$s"
done
run="$(printf '%q ' "$STARSIFT" --all --into out sections)"
# cols: the terminal's size set with stty (0: a size it does not know).
for setting in "cols=50" "cols=30" "cols=0 COLUMNS=40" "cols=0 COLUMNS=junk" "cols=0"; do
    cols=${setting%% *}; cols=${cols#cols=}
    columns=
    case $setting in *COLUMNS=*) columns=${setting#*COLUMNS=} ;; esac
    rm -rf out
    env -u COLUMNS ${columns:+COLUMNS=$columns} script -qec "stty cols $cols rows 24 2>/dev/null; $run" /dev/null \
        < /dev/null > screen
    # Each redraw from its CR to the next CR or newline, blanks included.
    widest=$(tr '\n' '\r' < screen | grep -ao $'\r[^\r]*' | grep -a $'^\r[0-9]' |
        awk '{ if (length($0) - 1 > w) w = length($0) - 1 } END { print w + 0 }')
    echo "$setting: the widest redraw $widest columns;" \
        "the last: $(grep -ao $'\r[^\r]*' screen | grep -a ' of ' | tail -1 | tr -d '\r\n' | sed 's/ *$//')"
done
exit 0
