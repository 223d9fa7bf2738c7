# A link named as the output, in a sticky folder every user may write in
# (as /tmp is), is followed only where the run's user or the folder's
# owner owns it: another user's link there, which could name any file the
# run may write, is refused as the system refuses an open through it, and
# the file it names is not made; at each link on the way (a link to that
# link too). The user's own link there is still followed. Staged as root,
# which can give a link to the user nobody.
skip_on_windows "the case makes symbolic links, which wine's programs do not see as such"
if [ "$(id -u)" != 0 ]; then
    echo "skipped: a link of another user's can be staged only as root" >&2
    exit 77
fi
catalog_line 1 2 3 4 5 > psc_aaa
mkdir shared private
chmod 1777 shared
ln -s ../private/planted.mat shared/planted.mat
chown -h 65534 shared/planted.mat
ln -s planted.mat shared/to_planted.mat
ln -s ../private/own.mat shared/own.mat
[ "$(stat -c %a shared)" = 1777 ] && [ "$(stat -c %u shared/planted.mat)" = 65534 ] &&
    echo "staged: a link of nobody's in a sticky folder open to all"
for output in planted.mat to_planted.mat own.mat; do
    starsift psc_aaa psc_aaa "shared/$output"
    echo "$output: status $?"
done
ls -A private
