# A gzip input that stops on a line too long is inflated to its end, not
# scanned, to check it: where the check fails the download is damaged, and
# both the single run and the catalog run say so after the long line (the
# outcome "damaged", to be fetched again); where it passes, the line too
# long stands alone.
requires_gzip_build
{
    for i in $(seq 1000); do catalog_line "$i" 2 3 4 5; done
    printf '%03000d\n' 0
    for i in $(seq 1000); do catalog_line "$i" 2 3 4 5; done
} > text
gzip -c text > sound.gz
cp sound.gz damaged.gz
size=$(wc -c < damaged.gz)
printf '\377' | dd of=damaged.gz bs=1 seek=$((size - 8)) conv=notrunc 2>/dev/null
gzip -t sound.gz && ! gzip -t damaged.gz 2>/dev/null && echo "staged: damaged.gz alone fails its check"
for input in sound damaged; do
    echo "== starsift psc_aaa $input.gz"
    starsift psc_aaa "$input.gz" "$input.mat"
    echo "status $?"
    check_columns "$input.mat"
done
mkdir sections
cp damaged.gz sections/psc_aaa.gz
cp sound.gz sections/psc_aab.gz
echo "== starsift --all"
starsift --all --jobs 1 --into out sections 5>progress
echo "status $?"
tr -d '\r' < progress
tr -d '\r' < out/psc_aaa.log
