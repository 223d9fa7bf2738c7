# Folders the run may not use, each named with the system's reason: an
# outputs' folder without write permission (each section's outcome says
# so, and none is to be fetched again), and a folder of inputs that cannot
# be read, given or searched by a wildcard (not taken for one without
# sections, or for one where nothing matches). As root the program runs as
# the unprivileged user nobody.
catalog_line 1 2 3 4 5 > psc_aaa
catalog_line 1 2 3 4 5 > psc_aab
mkdir locked hidden
cp psc_aaa hidden/
chmod 555 locked
chmod 000 hidden
[ "$(stat -c %a locked)" = 555 ] && echo "staged: locked is read and entered only"
[ "$(stat -c %a hidden)" = 0 ] && echo "staged: hidden may not be read"
starsift_unprivileged --all --jobs 1 --into locked psc_aaa psc_aab
echo "status $?"
echo "locked holds: $(ls -A locked)"
starsift_unprivileged --all --into locked hidden
echo "status $?"
starsift_unprivileged --all --into locked 'hidden/psc_*'
echo "status $?"
chmod 755 hidden
