#!/usr/bin/env bash
# Runs every golden command-line case against one build of the program.
#   run_all.sh STARSIFT FAULT_SHIM LABEL
#   STARSIFT_CASE_JOBS  cases run side by side (default 1: one after the
#                       other); each runs in a scratch folder of its own
# Prints each case's report in the cases' order, then "LABEL: N passed,
# N failed, N skipped"; fails if any case failed.
set -u
here=$(dirname "$(realpath "$0")")
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# One case, its report and its status kept under its number.
run_one() { # here starsift shim results number case_script
    # Not on the list's stream: a case's commands (script(1)) may read it.
    bash "$1/run_case.sh" "$2" "$3" "$6" < /dev/null > "$4/$5.report" 2>&1
    echo $? > "$4/$5.status"
}
export -f run_one

find "$here/cases" -name '*.sh' -print0 | sort -z | awk 'BEGIN { RS = "\0"; ORS = "\0" } { print NR; print $0 }' |
    xargs -0 -n 2 -P "${STARSIFT_CASE_JOBS:-1}" bash -c 'run_one "$@"' run_one "$here" "$1" "$2" "$results"

passed=0; failed=0; skipped=0
count=$(find "$results" -name '*.status' | wc -l)
for number in $(seq "$count"); do
    cat "$results/$number.report"
    case $(cat "$results/$number.status") in
        0) passed=$((passed + 1)) ;;
        77) skipped=$((skipped + 1)) ;;
        *) failed=$((failed + 1)) ;;
    esac
done
echo "$3: $passed passed, $failed failed, $skipped skipped"
[ "$failed" = 0 ]
