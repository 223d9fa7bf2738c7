# -h and --help as the first argument: the usage text on stdout, exit 0,
# whatever follows; no file is opened.
if [ -n "${STARSIFT_ARGV0_LOST:-}" ]; then
    echo "skipped: $STARSIFT_ARGV0_LOST does not keep the name the program is invoked by" >&2
    exit 77
fi
ln -s "$STARSIFT" starsift
STARSIFT=./starsift starsift -h
echo "status $?"
STARSIFT=./starsift starsift --help psc_aaa
echo "status $?"
ls
