# A section is passed over as up to date only when its .mat and .log are
# those of a whole conversion by starsift, both newer than the input to the
# file system's finest time; every other way the outputs may have come
# about converts it again. Each row starts from the same download, in a
# folder of its own, and shows the last run's table and exit status.
for i in 1 2 3 4 5; do catalog_line "$i" 2 3 4 5; done > download
touch -d '2020-01-01 00:00:00' download # the server's time, as cp -p and wget keep it
# The download cut short: a line too long stops a conversion after two columns.
{ head -n 2 download; printf '%01100d\n' 0; } > damaged
quiet() { starsift "$@" 4>/dev/null 5>/dev/null; }
top=$PWD
row() { # what
    echo "== $1"
    cd "$top" && rm -rf row && mkdir row && cd row || exit 2
    cp -p ../download psc_aaa
}
rows() {
    row "a clean run, then the same command: up to date, with the counts of its log"
    quiet --all --jobs=1
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "a damaged single run, then the download fetched again keeping the server's time"
    cp ../damaged psc_aaa
    quiet psc_aaa
    cp -p ../download psc_aaa
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "a clean run, a damaged refetch's failed run (its .log), then the download fetched again with its time"
    quiet --all --jobs=1
    cp ../damaged psc_aaa
    quiet --all --jobs=1
    cp -p ../download psc_aaa
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "a whole single run, newer than the input, but no .log"
    quiet psc_aaa
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "the input fetched again at the very time of the outputs"
    quiet --all --jobs=1
    touch -r psc_aaa.mat psc_aaa psc_aaa.log
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "the input newer than the outputs by less than a second, in the same second"
    quiet --all --jobs=1
    touch -d '2024-01-01 00:00:00.2' psc_aaa.mat psc_aaa.log
    touch -d '2024-01-01 00:00:00.6' psc_aaa
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "the outputs newer than the input by less than a second, in the same second: up to date"
    quiet --all --jobs=1
    touch -d '2024-01-01 00:00:00.6' psc_aaa.mat psc_aaa.log
    touch -d '2024-01-01 00:00:00.2' psc_aaa
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "the .mat of another section in its place"
    quiet --all --jobs=1
    quiet psc_aab psc_aaa other.mat
    mv other.mat psc_aaa.mat
    starsift --all --jobs=1 5>/dev/null; echo "status $?"
}
rows
