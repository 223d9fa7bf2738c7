# A gzip header as RFC 1952 has it, whichever inflater the build has: a
# reserved flag bit or a method other than deflate is damage (gzip -t says
# so too); so is a header CRC that does not match, while a right one, a
# name and a comment are read past.
requires_gzip_build
catalog_line 1 2 3 4 5 | gzip -n > plain.gz
with_byte() { # file offset hex-byte -> the file with that byte replaced
    { head -c "$2" "$1"; printf '%b' "\\x$3"; tail -c +"$(($2 + 2))" "$1"; }
}
with_byte plain.gz 3 20 > psc_reserved.gz
with_byte plain.gz 2 07 > psc_method.gz
gzip -t psc_reserved.gz 2>/dev/null || echo "gzip -t refuses the reserved flag"
gzip -t psc_method.gz 2>/dev/null || echo "gzip -t refuses the method"
# FHCRC: CRC-32 of the 10 header bytes with the flag set, low 16 bits.
python3 - <<'PY'
import zlib
data = open("plain.gz", "rb").read()
header = bytearray(data[:10]); header[3] |= 0x02 | 0x08 | 0x10
header += b"psc_aaa\0a comment\0"
crc = zlib.crc32(bytes(header)) & 0xFFFF
open("psc_hcrc.gz", "wb").write(bytes(header) + crc.to_bytes(2, "little") + data[10:])
open("psc_badhcrc.gz", "wb").write(bytes(header) + (crc ^ 1).to_bytes(2, "little") + data[10:])
PY
gzip -t psc_hcrc.gz && echo "gzip -t accepts the header CRC"
for f in psc_reserved psc_method psc_badhcrc psc_hcrc; do
    echo "== $f"
    starsift psc_aaa "$f.gz" "$f.mat"
    echo "exit $?"
    show_ncols "$f.mat"
done
