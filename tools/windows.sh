#!/usr/bin/env bash
# Windows check: cross-builds starsift and its tests for 64-bit Windows with
# mingw-w64 (static, ISA-L built from third_party/isa-l with nasm as the
# inflater, zlib beside it for the tests, GoogleTest from Debian's sources),
# runs the unit tests and every command-line case under wine against the
# same golden files as the native build (the console's CR LF taken off
# first), and compares the output of realistic sections, text and gzip,
# byte for byte with the native build's. Then checks the .zip a user
# unpacks: its files, its README, the program's imports, version resource
# and inflater, and the README's first command. Installs what it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$root/build
cross=$root/build-windows

"$root/tools/install_deps.sh" g++-mingw-w64-x86-64-posix libz-mingw-w64-dev nasm wine wine64 gzip
# Debian keeps wine's 64-bit loader off PATH.
wine=$(dpkg -L wine64 | grep -m1 '/wine64$')

cmake -S "$root" -B "$native" -DSTARSIFT_BUILD_TOOLS=ON >/dev/null && cmake --build "$native" -j "$(nproc)" >/dev/null
"$native/starsift" psc_aaa "$root/examples/psc_aaa" "$native/psc_aaa.mat.windows-check" >/dev/null 2>&1
"$root/tools/install_deps.sh" libgtest-dev
export WINEDEBUG=-all WINEPREFIX=$root/build-windows-wine
cmake -S "$root" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DSTARSIFT_BUILD_TESTS=ON -DSTARSIFT_GTEST_SOURCE=/usr/src/googletest -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
    -DSTARSIFT_WERROR=ON >/dev/null
cmake --build "$cross" -j "$(nproc)" >/dev/null

work=$(mktemp -d /tmp/starsift-windows.XXXXXX)
# wine's server outlives the programs it ran: ended before the clean-up.
trap '"$(dirname "$wine")/wineserver" -k 2>/dev/null || true; rm -rf "$work" || true' EXIT
chmod 755 "$work"
# One wine server for the whole check: by default it ends a few seconds
# after its last program, and a program started just then loses it
# ("wine client error: recvmsg: Connection reset by peer").
mkdir -p "$WINEPREFIX" # the server starts in it
"$(dirname "$wine")/wineserver" -p
"$wine" wineboot -i >/dev/null 2>&1 || true
# Without wine's own zlib1.dll the program must start and convert, as on a
# Windows that has none. (Only these runs: wine's own shell32 needs that DLL,
# and aborts in some of the cases without it.)
if WINEDLLOVERRIDES=zlib1=n "$wine" "$cross/starsift.exe" --version >/dev/null 2>&1 &&
    (cd "$work" && WINEDLLOVERRIDES=zlib1=n "$wine" "$cross/starsift.exe" psc_aaa "$root/examples/psc_aaa" \
        zlib_less.mat >/dev/null 2>&1 && cmp -s zlib_less.mat "$native/psc_aaa.mat.windows-check"); then
    echo "== without wine's zlib1.dll: starsift.exe starts and converts the sample"
else
    echo "FAILED: without wine's zlib1.dll starsift.exe does not start or convert"
    exit 1
fi
wrapper=$work/starsift-wine
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$cross/starsift.exe" > "$wrapper"
chmod 755 "$wrapper"
# The cases stage another run with the Windows build's lock_holder, whose
# locks are Windows' own.
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$cross/tests/lock_holder.exe" > "$work/lock_holder-wine"
chmod 755 "$work/lock_holder-wine"
export LOCK_HOLDER=$work/lock_holder-wine

failed=0
# The DLLs every Windows has: the program may import those alone.
echo "== DLLs starsift.exe imports"
imports=$(x86_64-w64-mingw32-objdump -p "$cross/starsift.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
echo "$imports"
if echo "$imports" | grep -viqE '^(kernel32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\.dll$'; then
    echo "FAILED: starsift.exe imports a DLL that Windows does not have"
    failed=1
fi
echo "== unit tests under wine"
# One after the other: msvcrt's tmpfile() names its files from a count of
# its own, so test programs side by side would take one another's.
ctest --test-dir "$cross" --output-on-failure || failed=1
# The cases four at a time, each in a folder of its own: under wine a case
# waits on the server more than it computes (one after the other 107 s,
# two at a time on two processors 82 s).
cases_at_once=$(($(nproc) < 4 ? $(nproc) : 4))
STARSIFT_CASE_JOBS=${STARSIFT_CASE_JOBS:-$cases_at_once} \
    STARSIFT_NO_SHIM="Windows has no LD_PRELOAD" STARSIFT_WRAPPED=wine STARSIFT_WINDOWS=1 STARSIFT_CONSOLE_CRLF=1 \
    STARSIFT_ARGV0_LOST="wine (the program sees its own Windows path)" \
    "$root/tests/cli/run_all.sh" "$wrapper" /dev/null "command-line cases on Windows (wine)" || failed=1

"$native/gen_section" 200000 13 > "$work/psc_big"
gzip -c "$work/psc_big" > "$work/psc_big.gz"
source "$root/tools/same_matrices.sh"
same_matrices "$native/starsift" "$wrapper" "Linux and Windows" "$work" \
    "$root/examples/psc_aaa" "$work/psc_big" "$work/psc_big.gz" || failed=1
# The .zip a Windows user unpacks: the program, its README (the Windows
# users' one, not the developers'), the licences, the sample; the README's
# first command runs in the unpacked folder.
(cd "$cross" && rm -f ./*.zip && cpack >/dev/null)
zip=$(ls "$cross"/starsift-*.zip)
echo "== $(basename "$zip"):"
unpacked=$work/unpacked
/usr/bin/python3 - "$zip" "$unpacked" <<'PY'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
print("\n".join(sorted(archive.namelist())))
archive.extractall(sys.argv[2])
PY
folder=$(ls -d "$unpacked"/*/)
exe=$folder/starsift.exe
for file in starsift.exe README.txt LICENSE.txt LICENSE-ISA-L.txt examples/psc_aaa; do
    [ -f "$folder/$file" ] || { echo "FAILED: the .zip has no $file"; failed=1; }
done
[ ! -e "$folder/README.md" ] || { echo "FAILED: the .zip holds the developers' README.md"; failed=1; }
# The Windows README: what a cmd or PowerShell user types, none of the build.
for text in 'setx PATH' '.\starsift psc_aaa examples\psc_aaa' 'starsift --all' '2> psc_aaa.txt' 'scipy.io.loadmat'; do
    grep -qF "$text" "$folder/README.txt" || { echo "FAILED: the .zip's README.txt lacks: $text"; failed=1; }
done
tr '\r\n' '  ' < "$folder/README.txt" | grep -qF "the folder $(basename "$folder"), where starsift.exe is" ||
    { echo "FAILED: the .zip's README.txt does not name the folder it unpacks to, $(basename "$folder")"; failed=1; }
if grep -qE 'cmake|tools/test.sh' "$folder/README.txt"; then
    echo "FAILED: the .zip's README.txt speaks of building"
    failed=1
fi
grep -q 'Intel Corporation' "$folder/LICENSE-ISA-L.txt" 2>/dev/null || { echo "FAILED: LICENSE-ISA-L.txt is not ISA-L's"; failed=1; }
# The text files a double click opens in Notepad: every line ends in CR LF.
for file in README.txt LICENSE.txt LICENSE-ISA-L.txt; do
    if [ ! -s "$folder/$file" ] || grep -q $'[^\r]$\|^$' "$folder/$file"; then
        echo "FAILED: the .zip's $file has a line that does not end in CR LF"
        failed=1
    fi
done
zip_imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
if echo "$zip_imports" | grep -viqE '^(kernel32|msvcrt)\.dll$'; then
    echo "FAILED: the .zip's starsift.exe imports more than KERNEL32.dll and msvcrt.dll: $zip_imports"
    failed=1
fi

# The version resource: the project's version, as --version says it.
version=$("$wine" "$exe" --version 2>/dev/null | tr -d '\r' | sed -n 's/^starsift //p')
resource=$(/usr/bin/python3 - "$exe" <<'PY'
import re, struct, sys

def section(image, wanted):
    """A section's bytes and its virtual address, from the PE headers."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    count, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    table = pe + 24 + optional_size
    for i in range(count):
        name, _, address, size, offset = struct.unpack_from("<8sIIII", image, table + 40 * i)
        if name.rstrip(b"\0") == wanted:
            return image[offset:offset + size], address
    return b"", 0

def resource(rsrc, address, kind):
    """The first resource of a type (its first name, its first language)."""
    def entry(directory, wanted=None):
        named, numbered = struct.unpack_from("<12xHH", rsrc, directory)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", rsrc, directory + 16 + 8 * i)
            if wanted is None or ident == wanted:
                return target
        return None
    found = entry(0, kind) if rsrc else None
    if found is None:
        return b""
    for _ in range(2):
        found = entry(found & 0x7FFFFFFF)
    data, size = struct.unpack_from("<II", rsrc, found)
    return rsrc[data - address:data - address + size]

def node(blob, at):
    """A node of a version resource: (key, value, children, length)."""
    length, value_length, is_text = struct.unpack_from("<HHH", blob, at)
    key_end = at + 6
    while blob[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    value_at = (key_end + 5) & ~3
    value = blob[value_at:value_at + (value_length * 2 if is_text else value_length)]
    children, child = [], (value_at + len(value) + 3) & ~3
    while child < at + length:
        children.append(node(blob, child))
        child = (child + children[-1][3] + 3) & ~3
    return blob[at + 6:key_end].decode("utf-16-le"), value, children, length

rsrc, address = section(open(sys.argv[1], "rb").read(), b".rsrc")
blob = resource(rsrc, address, 16)   # RT_VERSION
if not blob:
    print("none")
    sys.exit()
key, fixed, children, _ = node(blob, 0)
signature, _, high, low = struct.unpack_from("<IIII", fixed)
if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
    print("damaged")
    sys.exit()
print("fixed %d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF))
for name, _, tables, _ in children:
    for _, _, strings, _ in tables if name == "StringFileInfo" else []:
        for string_key, value, _, _ in strings:
            print("%s %s" % (string_key, value.decode("utf-16-le").rstrip("\0")))
manifest = resource(rsrc, address, 24).decode("utf-8", "replace")   # RT_MANIFEST
identity = re.search(r'<assemblyIdentity[^>]*version="([0-9.]+)"', manifest)
print("manifest %s" % (identity.group(1) if identity else "none"))
PY
)
echo "== the version resource of the .zip's starsift.exe (--version: $version)"
echo "$resource"
for line in "fixed $version.0" "ProductName starsift" "ProductVersion $version" "FileVersion $version" \
        "manifest $version.0"; do
    if [ -z "$version" ] || ! grep -qxF "$line" <<<"$resource"; then
        echo "FAILED: the version resource lacks: $line"
        failed=1
    fi
done
grep -q '^LegalCopyright .*MIT License' <<<"$resource" || { echo "FAILED: the version resource names no licence"; failed=1; }

# The inflater is ISA-L: a member whose dynamic block has an incomplete
# Huffman code, which zlib refuses and ISA-L decodes (to no text).
incomplete=$work/psc_inc.gz
printf '\x1f\x8b\x08\0\0\0\0\0\x02\x03\x7d\x58\xbb\x76\x2c\x37\x0e\xcc\xf5\x2f\xd3\x87\0\x08\x6e\x42\xc9\xd7\xe9\x66\xce\x36\xf3\xd9\x74\x13\x07\x9b\xf4\xc7\x6f\x55\xa1\x67\x34\x23\xd9\xba\xba\x41\xa5\xa7\x4f\xb3\xc9\x62\xa1\x50\0\0\0\0\0\0\0\0' > "$incomplete"
if ! /usr/bin/python3 -c 'import sys, zlib; zlib.decompress(open(sys.argv[1], "rb").read(), 31)' "$incomplete" 2>/dev/null &&
    [ "$(stat -c %s "$incomplete")" = 66 ]; then
    if (cd "$work" && "$wine" "$exe" psc_inc psc_inc.gz psc_inc.mat >/dev/null 2>&1); then
        echo "== the .zip's starsift.exe inflates with ISA-L (it reads a member that zlib refuses)"
    else
        echo "FAILED: the .zip's starsift.exe does not inflate with ISA-L (it refuses what zlib refuses)"
        failed=1
    fi
else
    echo "FAILED: the incomplete-code member is not one that zlib refuses"
    failed=1
fi

(cd "$folder" && "$wine" ./starsift.exe psc_aaa examples/psc_aaa >/dev/null 2>&1 &&
    cmp -s psc_aaa.mat "$root/build/psc_aaa.mat.windows-check" ||
    { echo "FAILED: the README's first command in the unpacked .zip"; exit 1; }) || failed=1
[ "$failed" = 0 ] && echo "the README's first command converts the sample in the unpacked .zip"
[ "$failed" = 0 ]
