# Three thousand section files without --all (a shell's psc_* over the
# catalog gives more, but a Windows command line holds no more): the
# refusal names the first three and their count, on a short line, and the
# folder form that converts them all.
set -f
names=$(printf 'psc_%s\n' {a..z}{a..z}{a..z} | head -3000)
# shellcheck disable=SC2086 # one argument a name
starsift $names 5>refusal
echo "status $?"
cat refusal >&5
echo "longest line: $(awk '{ if (length($0) > n) n = length($0) } END { print (n < 100) ? "under 100 bytes" : n }' refusal)"
