# A section another run holds (lock_holder stands for it): the catalog run
# passes it over with its row, counts it in the total line and names it in
# the advice to rerun; a single run writing that section's output in the
# folder refuses before touching it, one writing another section's works;
# once the other run has ended the rerun converts the section.
for i in 1 2 3; do catalog_line "$i" 2 3 4 5; done > psc_aaa
for i in 1 2; do catalog_line "$i" 2 3 4 5; done > psc_aab
mkdir out
hold_sections out psc_aab || exit 1
starsift --all --jobs 1 --into out psc_aaa psc_aab
echo "--all while psc_aab is held: exit $?, in out: $(ls out | tr '\n' ' ')"
starsift psc_aab psc_aab out/psc_aab.mat
echo "the single run of psc_aab: exit $?, out/psc_aab.mat: $([ -e out/psc_aab.mat ] && echo made || echo 'not made')"
starsift psc_aaa psc_aaa out/psc_aaa.mat
echo "the single run of psc_aaa: exit $?, out/psc_aaa.mat: $(wc -c < out/psc_aaa.mat) bytes"
let_go_of_sections
starsift --all --jobs 1 --into out psc_aaa psc_aab
echo "--all once the other run has ended: exit $?, in out: $(ls -A out | tr '\n' ' ')"
