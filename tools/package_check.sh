#!/usr/bin/env bash
# Package check: installs a build of the program alone with cmake --install
# as the README says; builds the .deb with cpack, installs it with dpkg, runs the
# installed starsift (--version, the man page, the sample section) and
# removes the package again; lintian must find no error. Installs what it
# needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-package
"$root/tools/install_deps.sh" cmake g++ dpkg-dev man-db lintian
cmake -S "$root" -B "$build" -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target starsift >/dev/null
# The README's install, right after building only the program: every file
# it installs must be there by then.
prefix=$(mktemp -d)
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/starsift share/man/man1/starsift.1.gz share/doc/starsift/README.md; do
    [ -f "$prefix/$file" ] || { echo "FAILED: cmake --install after the program's build left out $file"; exit 1; }
done
rm -rf "$prefix"
echo "cmake --install after the program's build: every file installed"
(cd "$build" && rm -f ./*.deb && cpack >/dev/null)
deb=$(ls "$build"/starsift_*.deb)
echo "== $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
# Debian's checker: no error allowed; its warnings are shown.
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "FAILED: lintian reports errors"; exit 1; }
dpkg -i "$deb" >/dev/null
trap 'dpkg -r starsift >/dev/null' EXIT
[ "$(command -v starsift)" = /usr/bin/starsift ]
starsift --version
man -P cat starsift 2>/dev/null | grep -q 'Level 4 MAT-file' && echo "man starsift: installed"
for doc in README.md copyright changelog.gz; do [ -f "/usr/share/doc/starsift/$doc" ] && echo "/usr/share/doc/starsift/$doc"; done
work=$(mktemp -d)
(cd "$work" && starsift psc_aaa "$root/examples/psc_aaa" >/dev/null 2>&1 &&
    "$build/starsift" psc_aaa "$root/examples/psc_aaa" built.mat >/dev/null 2>&1 &&
    cmp psc_aaa.mat built.mat && echo "the installed starsift converts the sample as the build does")
status=$?
rm -rf "$work"
exit "$status"
