# A read-only file at a section's output's place (its own, from an earlier
# run) is left as it is, and read-only: by the single run, by --all and by
# --all --force alike, at the .mat, the .log and their .partial. Told by
# the file's mode bits, so as root too, who could write it.
catalog_line 1 2 3 4 5 > psc_aaa
"$STARSIFT" --all --into earlier psc_aaa > /dev/null 2>&1
"$STARSIFT" psc_aaa psc_aaa earlier/single.mat > /dev/null 2>&1
# Whether any of the file's write bits is set.
write_bits() { stat -c %A "$1" | grep -q w; }
lines=1
while read -r file run; do
    rm -rf out
    cp -R earlier out
    [ -e "out/$file" ] || cp "earlier/${file%.partial}" "out/$file"
    chmod a-w "out/$file"
    cp "out/$file" before
    # A changed input: the section is not up to date.
    lines=$((lines + 1))
    catalog_line "$lines" 2 3 4 5 >> psc_aaa
    write_bits "out/$file" || printf '%s read-only, ' "$file"
    # shellcheck disable=SC2086 # $run's words, split
    case $run in
    single) starsift psc_aaa psc_aaa "out/${file%.partial}" ;;
    *) starsift $run --into out psc_aaa ;;
    esac
    status=$?
    echo "$run: exit $status, $(cmp -s "out/$file" before && echo unchanged || echo changed)," \
        "$(write_bits "out/$file" && echo writable || echo "still read-only")"
done <<'TABLE'
single.mat single
single.mat.partial single
psc_aaa.mat --all
psc_aaa.mat --all --force
psc_aaa.mat.partial --all
psc_aaa.log --all
psc_aaa.log --all --force
psc_aaa.log.partial --all --force
TABLE
