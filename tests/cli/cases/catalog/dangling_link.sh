# A dangling link among the sections, in a folder or named, is no section
# skipped without a word: its run says that its input cannot be read, and
# why, and it is to be rerun once the link is mended.
skip_on_windows "wine shows the host's links as the files they name, and a dangling one as no file at all"
mkdir sections
catalog_line 1 2 3 4 5 > sections/psc_aaa
ln -s gone sections/psc_aab
[ -L sections/psc_aab ] && [ ! -e sections/psc_aab ] && echo "staged: sections/psc_aab links to nothing"
for paths in sections sections/psc_aab; do
    echo "== starsift --all $paths"
    rm -rf out
    starsift --all --jobs 1 --into out "$paths" 5>progress
    echo "status $?"
    cat progress >&5 # the program's own stream, CR LF and all
    cat out/psc_aab.log
done
