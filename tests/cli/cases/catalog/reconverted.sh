# A section is passed over as up to date only when its .mat and .log are
# those of a whole conversion by starsift, both newer than the input's
# arrival (the later of its last change and its placing: a refetch that
# keeps the server's time arrives when it is made) to the file system's
# finest time; every other way the outputs may have come about converts it
# again. Each row starts from the same download, in a
# folder of its own, and shows the last run's table and exit status.
for i in 1 2 3 4 5; do catalog_line "$i" 2 3 4 5; done > download
touch -d '2020-01-01 00:00:00' download # the server's time, as cp -p and wget keep it
for i in 6 7 8; do catalog_line "$i" 2 3 4 5; done > newer_download
touch -d '2019-01-01 00:00:00' newer_download # an older server time still
# The download cut short: a line too long stops a conversion after two columns.
{ head -n 2 download; printf '%01100d\n' 0; } > damaged
quiet() { starsift "$@" 4>/dev/null 5>/dev/null; }
# The time, in seconds since the epoch, DELTA seconds after FILE was put in
# its place (its status change: a copy's cannot be set back).
seconds_after_arrival() { # FILE DELTA
    awk -v placed="$(stat -c %.9Z "$1")" -v delta="$2" 'BEGIN { printf "%.6f", placed + delta }'
}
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

    row "a clean run, then another download fetched in its place keeping the server's time"
    quiet --all --jobs=1
    cp -p ../newer_download psc_aaa
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "a whole single run, newer than the input, but no .log"
    quiet psc_aaa
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "the input fetched again at the very time of the outputs"
    quiet --all --jobs=1
    touch -r psc_aaa.mat psc_aaa psc_aaa.log
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "the outputs older than the input's arrival by less than a second"
    quiet --all --jobs=1
    touch -d "@$(seconds_after_arrival psc_aaa -0.4)" psc_aaa.mat psc_aaa.log
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "the outputs newer than the input's arrival by less than a second: up to date"
    quiet --all --jobs=1
    touch -d "@$(seconds_after_arrival psc_aaa 0.4)" psc_aaa.mat psc_aaa.log
    starsift --all --jobs=1 5>/dev/null; echo "status $?"

    row "the .mat of another section in its place: left as it is"
    quiet --all --jobs=1
    quiet psc_aab psc_aaa other.mat
    mv other.mat psc_aaa.mat
    starsift --all --jobs=1 5>/dev/null; echo "status $?"
}
rows
