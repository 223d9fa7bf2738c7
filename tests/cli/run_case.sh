#!/usr/bin/env bash
# Runs one golden command-line case in a scratch folder and compares its exit
# status, the program's standard output and error stream, and the script's
# own probe output with the files beside the script:
#   NAME.exit    the exit status             (absent: 0)
#   NAME.stdout  the program's stdout        (absent: empty)
#   NAME.stderr  the program's error stream  (absent: empty)
#   NAME.probe   what the script printed     (absent: empty)
# A file whose expectation is the default is removed by UPDATE_GOLDEN.
#
#   run_case.sh STARSIFT FAULT_SHIM CASE_SCRIPT
#   UPDATE_GOLDEN=1 run_case.sh ...   rewrites a failing case's files
set -u
starsift=$(realpath "$1")
shim=$(realpath "$2")
case_script=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
base=${case_script%.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# LD_PRELOAD splits its value at spaces and colons: a shim built under such
# a path is loaded from a copy in a folder whose path has neither.
case $shim in
*[[:space:]:]*)
    shim_copy=$(mktemp -d /tmp/starsift-shim.XXXXXX)
    trap 'rm -rf "$scratch" "$shim_copy"' EXIT
    cp "$shim" "$shim_copy/fault_shim.so"
    shim=$shim_copy/fault_shim.so
    ;;
esac

mkdir "$scratch/run" "$scratch/streams"
(cd "$scratch/run" && STARSIFT="$starsift" FAULT_SHIM="$shim" EXAMPLES="$here/../../examples" \
    bash -c 'source "$0"; source "$1"; exit "$STARSIFT_STATUS"' "$here/lib.sh" "$case_script" \
    >"$scratch/streams/probe" 2>&1 4>"$scratch/streams/stdout" 5>"$scratch/streams/stderr")
status=$?

# 77: the case cannot run here and says why.
if [ "$status" = 77 ]; then
    echo "SKIPPED: $(basename "$case_script"): $(tail -1 "$scratch/streams/probe")"
    exit 77
fi

# On Windows the console streams are in text mode: each newline goes out as
# CR LF. Compared after taking the CR off, where every newline has one.
if [ -n "${STARSIFT_CONSOLE_CRLF:-}" ]; then
    for stream in stdout stderr; do
        file=$scratch/streams/$stream
        if grep -q $'[^\r]$' "$file" 2>/dev/null || grep -q '^$' "$file" 2>/dev/null; then
            echo "a line without CR LF on $stream" >> "$scratch/streams/probe"
        fi
        sed -i 's/\r$//' "$file"
    done
fi

# A platform's own answer, where it differs by nature (its C library's
# error texts, its shell's quoting in the commands the hints suggest),
# stands in NAME.windows.STREAM beside the case.
expected() { # stream -> the expected file, or an empty one
    if [ -n "${STARSIFT_WINDOWS:-}" ] && [ -e "$base.windows.$1" ]; then
        echo "$base.windows.$1"
    elif [ -e "$base.$1" ]; then
        echo "$base.$1"
    else
        echo /dev/null
    fi
}
expected_status=0
[ -e "$base.exit" ] && expected_status=$(cat "$base.exit")
failed=0
[ "$status" = "$expected_status" ] || failed=1
for stream in stdout stderr probe; do
    cmp -s "$scratch/streams/$stream" "$(expected "$stream")" || failed=1
done
[ "$failed" = 0 ] && exit 0

echo "FAILED: $case_script"
echo "--- script:"; cat "$case_script"
echo "--- exit status: $status (expected $expected_status)"
for stream in stdout stderr probe; do
    echo "--- $stream:"; cat "$scratch/streams/$stream"
    echo "--- $stream diff (expected, actual):"; diff "$(expected "$stream")" "$scratch/streams/$stream"
done
if [ -n "${UPDATE_GOLDEN:-}" ]; then
    for stream in stdout stderr probe; do
        if [ -s "$scratch/streams/$stream" ]; then cp "$scratch/streams/$stream" "$base.$stream"; else rm -f "$base.$stream"; fi
    done
    if [ "$status" = 0 ]; then rm -f "$base.exit"; else echo "$status" > "$base.exit"; fi
    echo "--- golden files rewritten (UPDATE_GOLDEN)"
fi
exit 1
