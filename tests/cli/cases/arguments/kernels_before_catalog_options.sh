# With STARSIFT_KERNEL naming no kernels, --all tells of the kernels
# before its options are looked at, as the catalog run checks them first;
# a refused first argument of a single run needs no kernels and is told
# as it is. Exit 1 each time.
STARSIFT_KERNEL=sse3 starsift --all --bogus
echo "status $?"
STARSIFT_KERNEL=sse3 starsift --bogus
echo "status $?"
