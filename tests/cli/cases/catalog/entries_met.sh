# Nothing met among the sections is passed over without a word: a dangling
# link, in a folder or named, is a section whose run says that its input
# cannot be read, and why, to be rerun once the link is mended; a folder
# named as a section is named as passed over.
skip_on_windows "wine shows the host's links as the files they name, and a dangling one as no file at all"
mkdir sections
catalog_line 1 2 3 4 5 > sections/psc_aaa
ln -s gone sections/psc_aab
mkdir sections/psc_aac
[ -L sections/psc_aab ] && [ ! -e sections/psc_aab ] && echo "staged: sections/psc_aab links to nothing"
for paths in sections sections/psc_aab; do
    echo "== starsift --all $paths"
    rm -rf out
    starsift --all --jobs 1 --into out "$paths" 5>progress
    echo "status $?"
    cat progress >&5 # the program's own stream, CR LF and all
    cat out/psc_aab.log
done
