# The switches Windows programs are asked for help with ("/?", "/h",
# "/help", in any case as on Windows, and "-?"), and "-h", answer as --help
# does, on every platform; so does each of them after --all, whose help it
# holds.
"$STARSIFT" --help > help 2>&1
grep -q "^Usage: " help && echo "--help prints the usage"
grep -q -- '--all \[--jobs N\] \[--into DIR\] \[--force\]' help && echo "--help describes --all"
for asked in '/?' /h /help '-?' -h /H /HELP /Help '--all --help' '--all -h' '--all /?' '--all /H'; do
    # shellcheck disable=SC2086,SC2094 # the words of the request, split; `asked` the file, $asked the words
    "$STARSIFT" $asked > asked 2>&1
    status=$?
    cmp -s asked help && same=yes || same=no
    echo "$asked: status $status, prints what --help prints: $same"
done
