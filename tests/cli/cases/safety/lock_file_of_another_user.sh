# A lock file the run's user may not open for writing (another user's, as
# a killed run of root's under umask 022 leaves it: empty, mode 644) is
# told as such, naming it, in both runs (the catalog run once, before any
# section starts), not as a folder that cannot be written; it is left as
# it is. A lock file a run makes is open to every user whatever the umask:
# made by one user's run under umask 077, it lets another user's run
# convert into that folder beside it. As root the runs refused are the
# unprivileged user nobody's; as another user the lock file is made
# read-only, which refuses it for writing alike.
skip_on_windows "the case stages the lock file by its POSIX mode bits"
catalog_line 1 2 3 4 5 > psc_aaa
catalog_line 1 2 3 4 5 > psc_aab
mkdir out
chmod 1777 out
(umask 022 && : > out/.starsift.lock)
if [ "$(id -u)" = 0 ]; then
    [ "$(stat -c %u:%a out/.starsift.lock)" = 0:644 ] && echo "staged: the lock file may not be written by the run's user"
else
    chmod 444 out/.starsift.lock
    [ ! -w out/.starsift.lock ] && echo "staged: the lock file may not be written by the run's user"
fi
staged=$(stat -c %u:%a:%s out/.starsift.lock)
starsift_unprivileged psc_aaa psc_aaa out/psc_aaa.mat
echo "single run: status $?"
starsift_unprivileged --all --into out psc_aaa
echo "catalog run: status $?"
[ "$(stat -c %u:%a:%s out/.starsift.lock)" = "$staged" ] && echo "the lock file is left as it was"
echo "in out: $(ls -A out)"
rm -f out/.starsift.lock
umask 077
hold_sections out psc_aaa || exit 1
umask 022
echo "held under umask 077: the lock file's mode is $(stat -c %a out/.starsift.lock)"
starsift_unprivileged --all --into out psc_aab
echo "another user's catalog run beside it: status $?"
let_go_of_sections
echo "in out: $(ls -A out | paste -sd ' ' -)"
