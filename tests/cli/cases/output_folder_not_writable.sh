# An output folder without write permission: the open fails with the
# system's reason. As root the program runs as the unprivileged user nobody.
catalog_line 1 2 3 4 5 > psc_aaa
mkdir locked
chmod 555 locked
run=()
if [ "$(id -u)" = 0 ]; then
    if ! command -v setpriv >/dev/null; then
        echo "skipped: running as root and setpriv is missing" >&2
        exit 77
    fi
    chmod 755 .
    chmod 644 psc_aaa
    run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${run[@]}" "$STARSIFT" psc_aaa psc_aaa locked/psc_aaa.mat
status=$?
ls locked
exit $status
