# An input compressed in a format that is not read is refused by name
# before the output is touched: an earlier output stays as it was.
catalog_line 1 2 3 4 5 > text
echo "keep me" > psc_aaa.mat
magic() { # format -> its first bytes
    case $1 in
        bzip2) printf 'BZh9' ;;
        xz) printf '\375\067\172\130\132\000' ;;
        zstd) printf '\050\265\057\375' ;;
        zip) printf 'PK\003\004' ;;
        compress) printf '\037\235' ;;
        7z) printf '7z\274\257\047\034' ;;
    esac
}
for format in bzip2 xz zstd zip compress 7z; do
    { magic "$format"; cat text; } > "psc_aaa.$format"
    starsift psc_aaa "psc_aaa.$format"
    echo "$format: status $?, psc_aaa.mat: $(cat psc_aaa.mat)"
done
# "BZh" without the block size digit is no bzip2 stream: text, one bad line.
{ printf 'BZhx|'; cat text; } > psc_bzh
starsift psc_aaa psc_bzh out.mat 2>/dev/null
echo "BZhx: status $?"
