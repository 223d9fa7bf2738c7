# A good line past the most columns a Level 4 MAT-file holds stops the
# conversion, every column before it kept and counted. Reached with a test
# build whose limit is 3 columns instead of 2147483647.
if [ -z "${STARSIFT_THREE_COLUMNS:-}" ]; then
    echo "skipped: needs the test build with a limit of 3 columns (STARSIFT_THREE_COLUMNS)" >&2
    exit 77
fi
{
    catalog_line 1 2 3 4 5
    catalog_line 2 2 3 '\N' 5
    catalog_line 2 2 3 4 5
    catalog_line 3 2 3 4 5
    catalog_line 4 2 3 4 5
} > psc_aaa
STARSIFT=$STARSIFT_THREE_COLUMNS starsift psc_aaa
check_columns psc_aaa.mat
