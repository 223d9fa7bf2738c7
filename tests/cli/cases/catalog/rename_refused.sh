# The finished partial output cannot take the .mat's name (here: a folder
# whose sticky bit keeps another user's .mat from being replaced, as a .mat
# held open by another program keeps it on Windows): the outcome says so
# with the system's reason, in the table, the section's line and its log,
# and the section is to be rerun. Needs root, to own the .mat the
# unprivileged user runs the program against.
skip_on_windows "the sticky bit of a folder means nothing there"
if [ "$(id -u)" != 0 ]; then
    echo "skipped: needs root, for a .mat of another user than the program's" >&2
    exit 77
fi
catalog_line 1 2 3 4 5 > psc_aaa
mkdir out
"$STARSIFT" psc_aaa psc_aaa out/psc_aaa.mat > /dev/null
cp out/psc_aaa.mat before
chmod 1777 out
[ "$(stat -c %a out)" = 1777 ] && [ "$(stat -c %u out/psc_aaa.mat)" = 0 ] &&
    echo "staged: out is sticky, and out/psc_aaa.mat is root's"
starsift_unprivileged --all --force --into out psc_aaa
echo "status $?"
cmp -s out/psc_aaa.mat before && echo "out/psc_aaa.mat: as it was"
cat out/psc_aaa.log
