# The switches Windows programs are asked for help with ("/?", "/h",
# "/help", "-?"), and "-h", answer as --help does, on every platform.
"$STARSIFT" --help > help 2>&1
grep -q "^Usage: " help && echo "--help prints the usage"
for switch in '/?' /h /help '-?' -h; do
    "$STARSIFT" "$switch" > asked 2>&1
    status=$?
    cmp -s asked help && same=yes || same=no
    echo "$switch: status $status, prints what --help prints: $same"
done
