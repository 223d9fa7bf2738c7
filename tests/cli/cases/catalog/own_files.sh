# The run's own files are never inputs: the same command with the shell's
# psc_* twice in the download folder converts, then finds all up to date.
# A name that is no section's, met through the program's own wildcard (cmd
# leaves it) or in a folder, is skipped with a line naming it; where a
# section's text and .gz lie in one folder, its line and log say which was
# read and that the other was passed over.
mkdir download
for s in aaa aab; do catalog_line 1 2 3 4 5 > "download/psc_$s"; done
touch -d '1 hour ago' download/psc_*
cd download || exit 2
starsift --all --jobs=1 psc_*; echo "first: status $?"
starsift --all --jobs=1 psc_*; echo "second: status $?"
ls
cd .. || exit 2
mkdir copies
cd copies || exit 2
for s in aaa aab; do catalog_line 1 2 3 4 5 > "psc_$s"; done
cp psc_aab 'psc_aab - Copy.gz'
starsift --all --jobs=1 'psc_*'; echo "wildcard: status $?"
cd .. || exit 2
mkdir both
cd both || exit 2
catalog_line 1 2 3 4 5 > psc_aag
gzip -c psc_aag > psc_aag.gz 2>/dev/null || printf 'not read\n' > psc_aag.gz
starsift --all --jobs=1; echo "both: status $?"
tr -d '\r' < psc_aag.log
