# The program started with its standard output closed: the output file is
# still finished, then the failed write of the summary is reported, exit 1.
if [ -n "${STARSIFT_WRAPPED:-}" ]; then
    echo "skipped: $STARSIFT_WRAPPED opens files of its own where the closed standard output was" >&2
    exit 77
fi
for i in $(seq 5); do catalog_line "$i" 2 3 4 5; done > psc_aaa
"$STARSIFT" psc_aaa psc_aaa closed.mat >&- 2>&5
STARSIFT_STATUS=$?
echo "status $STARSIFT_STATUS, $(check_columns closed.mat)"
