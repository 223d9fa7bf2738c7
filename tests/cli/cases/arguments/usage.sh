# No arguments: the usage text with the program's name as invoked; no file.
if [ -n "${STARSIFT_ARGV0_LOST:-}" ]; then
    echo "skipped: $STARSIFT_ARGV0_LOST does not keep the name the program is invoked by" >&2
    exit 77
fi
ln -s "$STARSIFT" starsift
STARSIFT=./starsift starsift
ls
