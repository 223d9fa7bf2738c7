# Two runs writing into one folder, as lock_holder stages them for the
# cases of the catalog run: a section one run holds is busy for the other,
# another section is not; the folder's one lock file, empty, lasts while a
# run has it open and goes with the last one to close it.
in_folder() { local files; files=$(ls -A); echo "in the folder: ${files:-nothing}"; }
hold_sections . psc_aaa || exit 1
echo "the first run holds psc_aaa, $(in_folder), of $(wc -c < .starsift.lock) bytes"
"$LOCK_HOLDER" . psc_aaa < /dev/null
echo "a second run on psc_aaa: exit $?"
"$LOCK_HOLDER" . psc_aab < /dev/null
echo "a second run on psc_aab: exit $?, $(in_folder)"
let_go_of_sections
echo "the first run let go: exit $?, $(in_folder)"
"$LOCK_HOLDER" . psc_aaa < /dev/null
echo "psc_aaa again: exit $?, $(in_folder)"
