#!/usr/bin/env bash
# Package check: builds the .deb with cpack, installs it with dpkg, runs the
# installed starsift (--version, the man page, the sample section) and
# removes the package again. Installs what it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-package
"$root/tools/install_deps.sh" cmake g++ dpkg-dev man-db
cmake -S "$root" -B "$build" -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target starsift >/dev/null
(cd "$build" && rm -f ./*.deb && cpack >/dev/null)
deb=$(ls "$build"/starsift_*.deb)
echo "== $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
dpkg -i "$deb" >/dev/null
trap 'dpkg -r starsift >/dev/null' EXIT
[ "$(command -v starsift)" = /usr/bin/starsift ]
starsift --version
man -P cat starsift 2>/dev/null | grep -q 'Level 4 MAT-file' && echo "man starsift: installed"
work=$(mktemp -d)
(cd "$work" && starsift psc_aaa "$root/examples/psc_aaa" 2>/dev/null &&
    "$build/starsift" psc_aaa "$root/examples/psc_aaa" built.mat >/dev/null 2>&1 &&
    cmp psc_aaa.mat built.mat && echo "the installed starsift converts the sample as the build does")
status=$?
rm -rf "$work"
exit "$status"
