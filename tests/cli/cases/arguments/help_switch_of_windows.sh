# "/?", as Windows programs are asked for help, answers as --help does; so
# does each of them after --all, whose help it holds.
"$STARSIFT" --help > help 2>&1
grep -q -- '--all \[--jobs N\] \[--into DIR\] \[--force\]' help && echo "--help describes --all"
for asked in '/?' '--all --help' '--all -h' '--all /?'; do
    # shellcheck disable=SC2086 # the words of the request, split
    "$STARSIFT" $asked > asked 2>&1
    echo "$asked: status $?"
    cmp -s asked help && echo "$asked prints what --help prints"
done
