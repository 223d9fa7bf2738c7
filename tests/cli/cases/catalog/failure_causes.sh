# Every failure says why, in the system's words: in the table's outcome,
# the section's line and the lists; a run that cannot start names the path
# and the reason. Each row stages its fault and checks that it is in place.
catalog_line 1 2 3 4 5 > psc_aaa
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
    starsift --all --into "$folder" psc_aaa 5>progress
    echo "status $?"
    cat progress >&5 # the program's own stream, CR LF and all
done <<'TABLE'
log_is_folder out
into_under_a_file afile/sub
into_is_a_file afile
TABLE
exit 0
