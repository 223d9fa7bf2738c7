#!/usr/bin/env bash
# Runs one golden command-line case in a scratch folder and compares its exit
# status, standard output and error stream with the files beside the script.
#   run_case.sh STARSIFT FAULT_SHIM CASE_SCRIPT
# A case script runs with lib.sh loaded and $STARSIFT, $FAULT_SHIM and
# $EXAMPLES set; it may print what it checks (file bytes, listings) to stdout.
set -u
starsift=$(realpath "$1")
shim=$(realpath "$2")
case_script=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
base=${case_script%.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$scratch" && STARSIFT="$starsift" FAULT_SHIM="$shim" EXAMPLES="$here/../../examples" \
    bash -c 'source "$0"; source "$1"' "$here/lib.sh" "$case_script" \
    >"$scratch/.stdout" 2>"$scratch/.stderr")
status=$?

# 77: the case cannot run here and says why.
if [ "$status" = 77 ]; then
    echo "SKIPPED: $(basename "$case_script"): $(tail -1 "$scratch/.stderr")"
    exit 77
fi

expected_status=$(cat "$base.exit")
failed=0
[ "$status" = "$expected_status" ] || failed=1
cmp -s "$scratch/.stdout" "$base.stdout" || failed=1
cmp -s "$scratch/.stderr" "$base.stderr" || failed=1
if [ "$failed" = 1 ]; then
    echo "FAILED: $(basename "$case_script")"
    echo "--- script:"; cat "$case_script"
    echo "--- exit status: $status (expected $expected_status)"
    echo "--- stdout:"; cat "$scratch/.stdout"
    echo "--- stderr:"; cat "$scratch/.stderr"
    echo "--- stdout diff (expected, actual):"; diff "$base.stdout" "$scratch/.stdout"
    echo "--- stderr diff (expected, actual):"; diff "$base.stderr" "$scratch/.stderr"
    if [ -n "${UPDATE_GOLDEN:-}" ]; then
        cp "$scratch/.stdout" "$base.stdout"; cp "$scratch/.stderr" "$base.stderr"; echo "$status" > "$base.exit"
        echo "--- golden files rewritten (UPDATE_GOLDEN)"
    fi
    exit 1
fi
exit 0
