# On a terminal the catalog run keeps one status line current on the error
# stream, written over itself, instead of a line per section; it ends with
# a newline before the table. script(1) gives the run a terminal.
skip_on_windows "script(1) gives no Windows console"
need_script
mkdir sections
for s in psc_aaa psc_aab; do
    seq 4000 | while read -r i; do catalog_line "$i" 2 3 4 5; done > "sections/$s"
done
printf 'not a section\n' > sections/psc_aac
script -qec "$(printf '%q ' "$STARSIFT" --all --into out sections)" /dev/null < /dev/null > screen
echo "status $?"
tr -d '\r' < screen > screen.lines # the terminal's CR before each newline, and the status line's own
echo "each status line begins at the line's start (CR): $(head -c 1 screen | od -An -c | tr -d ' ')"
echo "the last: $(grep -o $'\r[^\r]*' screen | grep ' sections, ' | tail -1 | tr -d '\r\n' | sed 's/ *$//')"
echo "lines per section: $(grep -c '^psc_aa[abc]: ' screen.lines)"
grep -A5 '^section ' screen.lines
exit 0
