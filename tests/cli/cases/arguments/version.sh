# --version: the program's name and version, then the kernels the scan
# runs, exit 0. Forced to the portable ones, which every processor runs, so
# that the text is the same on every host; unforced, the widest this one
# runs, which is one of the five.
STARSIFT_KERNEL=portable starsift --version
# (A Windows console's lines end in CR LF.)
"$STARSIFT" --version | tr -d '\r' | sed -n 2p | grep -xE 'scan kernels: (portable|sse2|avx2|avx512|neon)' >/dev/null &&
    echo "unforced: one of the five kernels named"
