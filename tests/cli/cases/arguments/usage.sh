# No arguments: the usage text with the program's name as invoked; no file.
# Windows hands the program its full path, whatever was typed: the usage
# names its file, without ".exe".
ln -s "$STARSIFT" starsift
if [ -n "${STARSIFT_WINDOWS:-}" ]; then
    starsift
elif [ -n "${STARSIFT_ARGV0_LOST:-}" ]; then
    echo "skipped: $STARSIFT_ARGV0_LOST does not keep the name the program is invoked by" >&2
    exit 77
else
    STARSIFT=./starsift starsift
fi
ls
