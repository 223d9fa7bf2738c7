#!/usr/bin/env bash
# Runs every golden command-line case against one build of the program.
#   run_all.sh STARSIFT FAULT_SHIM LABEL
# Prints "LABEL: N passed, N failed, N skipped"; fails if any case failed.
set -u
here=$(dirname "$(realpath "$0")")
passed=0; failed=0; skipped=0
while IFS= read -r -d '' case_script; do
    # Not on the list's stream: a case's commands (script(1)) may read it.
    bash "$here/run_case.sh" "$1" "$2" "$case_script" < /dev/null
    case $? in
        0) passed=$((passed + 1)) ;;
        77) skipped=$((skipped + 1)) ;;
        *) failed=$((failed + 1)) ;;
    esac
done < <(find "$here/cases" -name '*.sh' -print0 | sort -z)
echo "$3: $passed passed, $failed failed, $skipped skipped"
[ "$failed" = 0 ]
