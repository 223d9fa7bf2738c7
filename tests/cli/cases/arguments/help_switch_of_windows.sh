# "/?", as Windows programs are asked for help, answers as --help does.
"$STARSIFT" '/?' > asked 2>&1
echo "status $?"
"$STARSIFT" --help > help 2>&1
cmp -s asked help && echo "/? prints what --help prints"
