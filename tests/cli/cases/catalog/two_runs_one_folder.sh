# Two catalog runs into one folder at once, started together and one 0.05 s
# after the other: between them every section is converted exactly once
# (the other run finds it up to date, or held by the run converting it),
# every .mat is the single run's, every .log clean, and each run's exit
# status is as its rows say. A rerun finds every section up to date.
mkdir sections single
# Twenty sections of 5,000 to 24,000 lines, every seventh with a null
# magnitude; the larger ones first in the runs' order.
letters=abcdefghijklmnopqrstuvwxyz
for i in $(seq 0 19); do
    name=psc_aa${letters:i:1}
    awk -v n=$((5000 + 1000 * i)) 'BEGIN { for (l = 1; l <= n; l++)
        printf "%d|2|0.06|0.06|90|00000010-7218103|%s|0.043|0.044|38.3|4|0.058|0.059|24.1|5|0.089|0.09|16.3|AAA|222|111|000\n",
               l, (l % 7 == 0) ? "\\N" : "3" }' > "sections/$name"
    "$STARSIFT" "$name" "sections/$name" "single/$name.mat" > /dev/null 2>&1
done
sections=$(ls sections)

# What one run's rows say: each section's outcome, one a line.
outcomes() { # report
    tr -d '\r' < "$1" | sed -n 's/^\(psc_[a-z]*\) *[0-9]* *[0-9]* *[0-9]*  \(.*\)$/\1 \2/p'
}

# The checks of two runs' reports a.out and b.out, exit statuses $1 and $2.
check_two_runs() { # label status_a status_b
    local label=$1 run status want odd once same clean others
    for run in a b; do
        status=$2; [ "$run" = b ] && status=$3
        odd=$(outcomes "$run.out" | grep -v ' converted$\| up to date$\| another run is converting it$')
        # 0 where every row ended well, else 1.
        if outcomes "$run.out" | grep -q ' another run is converting it$'; then want=1; else want=0; fi
        echo "$label, run $run: $(outcomes "$run.out" | wc -l) rows, other outcomes: ${odd:-none}," \
            "exit status as the rows say: $([ "$status" = "$want" ] && echo yes || echo "no ($status)")"
    done
    # Per section: converted by one run, the other finding it up to date
    # or converting.
    once=$(cat a.out b.out | tr -d '\r' | outcomes /dev/stdin | awk '$2 == "converted" { n[$1]++ }
        END { for (s in n) if (n[s] == 1) ones++; print ones + 0 }')
    echo "$label: sections converted by exactly one of the runs: $once of 20;" \
        "converted rows in all: $(cat a.out b.out | tr -d '\r' | grep -c '  converted$')"
    same=0; clean=0
    for s in $sections; do
        cmp -s "out/$s.mat" "single/$s.mat" && same=$((same + 1))
        # The record's first line, the summary, the section's line.
        tr -d '\r' < "out/$s.log" | awk -v s="$s" 'NR == 1 { first = $0 } { last3 = last2; last2 = last; last = $0 }
            END { exit !(first == "starsift log, record 2, section " s && last2 ~ /^[0-9]+ lines saved[.]$/ &&
                         last ~ "^" s ": converted, [0-9]+ lines saved$") }' && clean=$((clean + 1))
    done
    others=$(cd out && ls -A | grep -v '^psc_aa[a-t][.]\(mat\|log\)$' | tr '\n' ' ')
    echo "$label: .mat files as the single run's: $same of 20, whole logs of a conversion: $clean of 20;" \
        "other files: ${others:-none}"
    "$STARSIFT" --all --into out sections > rerun.out 2> /dev/null
    echo "$label: the rerun: exit $?, $(outcomes rerun.out | grep -c ' up to date$') of 20 up to date"
}

for delay in 0 0.05; do
    rm -rf out
    "$STARSIFT" --all --jobs 2 --into out sections > a.out 2> a.err &
    a=$!
    [ "$delay" = 0 ] || sleep "$delay"
    "$STARSIFT" --all --jobs 2 --into out sections > b.out 2> b.err &
    b=$!
    wait "$a"; status_a=$?
    wait "$b"; status_b=$?
    check_two_runs "second after $delay s" "$status_a" "$status_b"
done
# The rerun's report as the contract has it.
starsift --all --into out sections
