#!/usr/bin/env bash
# The tree's format and lint checks; exits non-zero on any finding.
#   tools/lint.sh                  all three below
#   tools/lint.sh format           clang-format --dry-run -Werror on every C++ file (.clang-format)
#   tools/lint.sh tidy             clang-tidy on src/ (.clang-tidy), the files side by side
#   tools/lint.sh shell            shellcheck on every script
#   STARSIFT_LINT_BUILD_DIR  the folder configured for clang-tidy's compile_commands.json
#                            (default: build-lint)
#   STARSIFT_LINT_JOBS       files clang-tidy checks at once (default: 4)
# clang-format 14, clang-tidy 14 and shellcheck are Debian's clang-format,
# clang-tidy and shellcheck packages.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
build=${STARSIFT_LINT_BUILD_DIR:-build-lint}
jobs=${STARSIFT_LINT_JOBS:-4}

# The project's own C++ files: not third_party's.
cpp_files() {
    git ls-files -- '*.cpp' '*.h' ':!:third_party/*'
}

# Every shell script: by name, and the extensionless ones by their first line.
shell_scripts() {
    local file
    git ls-files -- '*.sh' ':!:third_party/*'
    for file in .ci/run $(git ls-files -- 'tools/*' ':!:tools/*.*'); do
        head -n 1 "$file" | grep -q '^#!.*sh' && echo "$file"
    done
}

check_format() {
    echo "== format ($(clang-format --version))"
    cpp_files | xargs -d '\n' clang-format --dry-run -Werror
}

check_tidy() {
    echo "== tidy ($(clang-tidy --version | sed -n 's/.*LLVM version /clang-tidy /p'))"
    # Configured only, for the compile commands: nothing is built. Without
    # link-time optimisation, whose GCC flags clang does not know, and
    # without a compiler launcher (CI's ccache) in the commands.
    env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DSTARSIFT_LTO=OFF -DSTARSIFT_BUILD_TESTS=OFF \
        >/dev/null || return 1
    local sources
    sources=$(python3 -c 'import json, sys; print("\n".join(sorted({c["file"] for c in json.load(sys.stdin)})))' \
        < "$build/compile_commands.json" | grep "^$PWD/src/") || return 1
    # clang-tidy's count of the warnings it was asked not to show is noise.
    xargs -d '\n' -P "$jobs" -n 1 clang-tidy -p "$build" --quiet <<<"$sources" 2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)
}

check_shell() {
    echo "== shell ($(shellcheck --version | sed -n 's/^version: /shellcheck /p'))"
    shell_scripts | xargs -d '\n' shellcheck
}

[ $# -gt 0 ] || set -- format tidy shell
failed=0
for check in "$@"; do
    case $check in
    format) check_format || failed=1 ;;
    tidy) check_tidy || failed=1 ;;
    shell) check_shell || failed=1 ;;
    *) echo "lint.sh: no check named $check (format, tidy or shell)" >&2; exit 2 ;;
    esac
done
[ "$failed" = 0 ] && echo "lint: no finding"
exit "$failed"
