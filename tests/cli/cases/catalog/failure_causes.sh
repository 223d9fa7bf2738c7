# Every failure says why, in the system's words: in the table's outcome,
# the section's line and the lists; a run that cannot start names the path
# and the reason. Each row stages its fault, checks that it is in place,
# then runs on one good section and a dangling link to another.
catalog_line 1 2 3 4 5 > psc_aaa
ln -s gone psc_aab
[ -L psc_aab ] && [ ! -e psc_aab ] && echo "staged: psc_aab links to nothing"
echo notes > afile
stage() { # fault folder
    case $1 in
    log_is_folder) mkdir -p "$2/psc_aaa.log" && [ -d "$2/psc_aaa.log" ] && echo "staged: $2/psc_aaa.log is a folder" ;;
    into_under_a_file) [ -f afile ] && echo "staged: afile is a file" ;;
    into_is_a_file) [ -f "$2" ] && echo "staged: $2 is a file" ;;
    esac
}

while read -r fault folder; do
    echo "== $fault"
    stage "$fault" "$folder"
    starsift --all --jobs 1 --into "$folder" psc_aaa psc_aab 5>progress
    echo "status $?"
    tr -d '\r' < progress >&5
    [ -f "$folder/psc_aab.log" ] && tr -d '\r' < "$folder/psc_aab.log"
done <<'TABLE'
log_is_folder out
into_under_a_file afile/sub
into_is_a_file afile
TABLE
exit 0
