# Section files given without --all, as a shell expands psc_a* or psc_aa?
# or cmd leaves it: a wildcard where the section name goes, or arguments
# that are all section files of more than one section (two of them would
# write the second's lines over the first's .mat), are answered with the
# --all command for them, and nothing is converted; the two files of one
# section, or an argument that is no section file, are still the run of one
# section. The command given converts the files.
mkdir "my data"
for s in psc_aaa psc_aab psc_aac psc_aad; do catalog_line 1 2 3 4 5 > "my data/$s"; done
cp "my data"/psc_* .
for args in 'psc_a*.gz' 'my?data\psc_a*' \
    'psc_aaa psc_aab psc_aac psc_aad' 'psc_aaa.gz psc_aab.gz psc_aac.gz psc_aad.gz psc_aae.gz' \
    'psc_aaa psc_aab psc_aac' 'psc_aaa psc_aac' 'psc_aaa psc_aab out.mat psc_aad'; do
    echo "== $args"
    set -f # the words as typed: no expansion here
    # shellcheck disable=SC2086 # the words as typed, split
    starsift $args
    echo "status $?"
    set +f
done
echo "== psc_aaa and the same section's file elsewhere: the run of that section"
starsift psc_aaa "my data/psc_aaa"
echo "status $?"
rm -f psc_aaa.mat
echo "== the four in a folder with a space"
starsift "my data/psc_aaa" "my data/psc_aab" "my data/psc_aac" "my data/psc_aad" 5>refusal
echo "status $?"
cat refusal >&5
ls
suggested=$(tr -d '\r' < refusal | sed -n 's/^ To convert them all: starsift //p')
eval "starsift $suggested" >/dev/null 4>&1 5>&1
echo "the suggested command: status $?"
ls ./*.mat
