# STARSIFT_KERNEL naming no kernels: the error and the names there are, exit
# 1, before any file is opened or made; the same for --version and --all.
printf '1|2|3\n' > psc_aaa
STARSIFT_KERNEL=sse3 starsift psc_aaa
echo "status $?"
STARSIFT_KERNEL=AVX2 starsift --version
echo "status $?"
STARSIFT_KERNEL=avx2, starsift --all
echo "status $?"
ls
