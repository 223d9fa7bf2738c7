# A section's file, or a folder, where the section name goes: the hint for
# a file keeps a MAT-file's name that followed it as the destination, and
# the command it gives converts; for a folder ("..", ".", one ending in a
# separator, one that is there) the hint is the catalog run's, which reads
# a folder's sections, never a run of one section that would read the
# folder as its input.
mkdir data my-data
catalog_line 1 2 3 4 5 > psc_aav
cp psc_aav data/psc_aav
# Its text under the download's name: the kind is told by the first bytes,
# so a build that reads no gzip converts it too.
cp psc_aav psc_aav.gz
for args in 'psc_aav.gz psc_aav.mat' 'data/psc_aav out.MAT' 'data/psc_aav notes' .. . data/ my-data; do
    echo "== $args"
    # shellcheck disable=SC2086 # the words as typed
    starsift $args 5>>refusals
    echo "status $?"
done
cat refusals >&5
# shellcheck disable=SC2016 # a sed address, not the shell's
suggested=$(tr -d '\r' < refusals | sed -n '2,${s/^ To convert a file, give the section name first: starsift //p;}' | head -1)
echo "suggested: $suggested"
# shellcheck disable=SC2086 # the words as suggested
starsift $suggested > /dev/null 4>&1
echo "the suggested command: status $?"
ls ./*.mat
