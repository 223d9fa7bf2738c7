# Started with an argument count of 0: the usage text, with "starsift" as
# the program's name.
if [ -n "${STARSIFT_WRAPPED:-}" ]; then
    echo "skipped: the program runs behind $STARSIFT_WRAPPED, which gives it arguments of its own" >&2
    exit 77
fi
perl -e 'exec { $ARGV[0] } ()' "$STARSIFT" >&4 2>&5
# shellcheck disable=SC2034 # the case's exit status, read by run_case.sh
STARSIFT_STATUS=$?
