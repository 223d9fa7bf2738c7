#!/usr/bin/env bash
# Builds starsift and its tests and runs them all.
#   STARSIFT_BUILD_DIR    build folder (default: build)
#   STARSIFT_CMAKE_FLAGS  extra configure flags (CI adds -DSTARSIFT_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${STARSIFT_BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$build" -DSTARSIFT_BUILD_TESTS=ON ${STARSIFT_CMAKE_FLAGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
