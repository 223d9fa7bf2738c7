# The outputs' folder's lock file, .starsift.lock, is always empty and
# starsift's own: anything else at its name (a file of the user's that holds
# bytes, a folder; a link, in the lock's own tests) is left as it is and
# named, in both runs, and no output is made there; an empty one is used
# and removed after the run.
catalog_line 1 2 3 4 5 > psc_aaa
mkdir out
while read -r what; do
    echo "== $what"
    rm -rf out/.starsift.lock
    case $what in
    notes) printf 'my notes\n' > out/.starsift.lock ;;
    folder) mkdir out/.starsift.lock ;;
    empty) : > out/.starsift.lock ;;
    esac
    starsift --all --into out psc_aaa 5>err
    echo "catalog run: status $?"
    tr '\\' / < err >&5 # Windows joins the folder with a backslash
    starsift psc_aaa psc_aaa out/psc_aaa.mat 5>err
    echo "single run: status $?"
    tr '\\' / < err >&5 # Windows joins the folder with a backslash
    ls -A out
    [ "$what" = notes ] && cat out/.starsift.lock
    rm -f out/psc_aaa.mat out/psc_aaa.log
done <<'TABLE'
notes
folder
empty
TABLE
