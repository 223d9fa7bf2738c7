#!/usr/bin/env bash
# The whole-catalog benchmark: a simulated catalog (generated sections,
# gzip -6, as many as asked) converted by `starsift --all`, beside the
# inflation floor (igzip -dc > /dev/null on every section, as many at once
# as there are processors) and the earlier README's recipe (a single run a
# section through xargs -P, each keeping its streams and status in files);
# on every processor, then on two and on one (taskset). Rounds are
# interleaved; wall and processor time are reported, and the peak memory
# of the catalog run.
#
#   bench/catalog.sh [sections] [lines]   (defaults: 24 sections of 1000000 lines)
#   STARSIFT_BENCH_RUNS=N                 rounds on every processor (default 5;
#                                         half as many on two and on one)
#   STARSIFT_BENCH_NULLS=P                null magnitudes per band, in % (default
#                                         0.3, as rare as in the real catalog; 2
#                                         makes the stress case)
#   STARSIFT_BENCH_OUT=DIR                where the outputs go (default: in the
#                                         build folder; a tmpfs such as /dev/shm
#                                         takes the disk's writeback out)
#   STARSIFT_BENCH_BEFORE=PATH            also time another build's --all (rows
#                                         "before --all"), for a before-and-after
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sections=${1:-24}
lines=${2:-1000000}
runs=${STARSIFT_BENCH_RUNS:-5}
nulls=${STARSIFT_BENCH_NULLS:-0.3}
build=$root/build-bench
catalog=$build/catalog-$sections-$lines-$nulls
out_root=${STARSIFT_BENCH_OUT:-$build}
out=$out_root/catalog-out
recipe_dir=$out_root/catalog-recipe
cores=$(nproc)
before=${STARSIFT_BENCH_BEFORE:-}

"$root/tools/install_deps.sh" isal gzip util-linux time libisal-dev python3
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTARSIFT_BUILD_TESTS=OFF -DSTARSIFT_BUILD_TOOLS=ON \
    -DSTARSIFT_GZIP=ISAL >/dev/null
cmake --build "$build" -j "$cores" >/dev/null
starsift=$build/starsift

# The sections psc_aaa, psc_aab, ..., each of its own seed; the text is not kept.
mkdir -p "$catalog" "$out" "$recipe_dir"
letters=abcdefghijklmnopqrstuvwxyz
# shellcheck disable=SC2016 # the inner shell's own arguments, not this one's
for ((i = 0; i < sections; i++)); do
    name=psc_a${letters:i/26:1}${letters:i%26:1}
    [ -s "$catalog/$name.gz" ] || echo "$((i + 1)) $name"
done | xargs -r -P "$cores" -L 1 sh -c \
    '"$0" "$1" "$4" "$3" | gzip -6 > "$2/$5.gz.tmp" && mv "$2/$5.gz.tmp" "$2/$5.gz"' \
    "$build/gen_section" "$lines" "$catalog" "$nulls" # each line "seed name" after these: $4 and $5
gz_bytes=$(cat "$catalog"/*.gz | wc -c)
rm -f "$recipe_dir"/psc_* && ln -s "$catalog"/*.gz "$recipe_dir"/
echo "== $sections sections of $lines generated lines, $nulls % null magnitudes, $gz_bytes bytes of gzip -6 ($((gz_bytes / sections)) each)"
echo "== outputs in $out_root ($(df -T "$out_root" | awk 'NR == 2 { print $2 }'))"
echo "== host: $cores processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"

# The floor and the recipe, each a script taking how many at once.
cat > "$build/catalog_floor.sh" <<SH
cd '$catalog' && ls psc_*.gz | xargs -P "\$1" -n 1 sh -c 'igzip -dc "\$1" > /dev/null' sh
SH
cat > "$build/catalog_recipe.sh" <<SH
export PATH='$build':\$PATH
convert='starsift "\$1" > "\$1.summary" 2> "\$1.warnings"; echo \$? > "\$1.status"'
cd '$recipe_dir' && ls psc_*.gz | sed 's/\.gz\$//' | xargs -P "\$1" -n 1 sh -c "\$convert" sh
SH

commands_on() { # label cpu_list count
    echo "floor $1=taskset -c $2 bash '$build/catalog_floor.sh' $3"
    echo "--all $1=taskset -c $2 '$starsift' --all --force --into '$out' '$catalog' > /dev/null 2>&1"
    echo "recipe $1=taskset -c $2 bash '$build/catalog_recipe.sh' $3"
    echo "--all --jobs $sections $1=taskset -c $2 '$starsift' --all --jobs $sections --force --into '$out' '$catalog' > /dev/null 2>&1"
    [ -z "$before" ] || echo "before --all $1=taskset -c $2 '$before' --all --force --into '$out' '$catalog' > /dev/null 2>&1"
}
ratios() { # label
    printf '%s\n' --ratio "--all / floor $1" "--all $1" "floor $1" 1.1
    printf '%s\n' --ratio "--all / recipe $1" "--all $1" "recipe $1" 1.0
    printf '%s\n' --ratio "--all --jobs $sections / floor $1" "--all --jobs $sections $1" "floor $1" 1.1
    [ -z "$before" ] || printf '%s\n' --ratio "--all / before --all $1" "--all $1" "before --all $1"
}
mapfile -t all < <(commands_on "(all $cores)" "0-$((cores - 1))" "$cores")
mapfile -t r_all < <(ratios "(all $cores)")
mapfile -t two < <(commands_on "(two)" "0,1" 2)
mapfile -t r_two < <(ratios "(two)")
mapfile -t one < <(commands_on "(one)" "0" 1)
mapfile -t r_one < <(ratios "(one)")
echo
/usr/bin/python3 "$root/bench/interleaved.py" "$runs" "${all[@]}" "${r_all[@]}"
echo
/usr/bin/python3 "$root/bench/interleaved.py" "$(((runs + 1) / 2))" "${two[@]}" "${one[@]}" "${r_two[@]}" "${r_one[@]}"
echo

# The outputs are those of single runs, and the recipe's too.
same=yes
for gz in "$catalog"/*.gz; do
    name=$(basename "$gz" .gz)
    # Each section's single run a new file: the program keeps an output
    # that holds another section's matrix.
    rm -f "$build/single.mat"
    "$starsift" "$name" "$gz" "$build/single.mat" >/dev/null 2>&1
    if ! cmp -s "$out/$name.mat" "$build/single.mat" || ! cmp -s "$recipe_dir/$name.mat" "$build/single.mat"; then
        echo "DIFFERS: $name"
        same=no
    fi
done
[ "$same" = yes ] && echo "every .mat of --all and of the recipe equals its single run's"
peak=$(/usr/bin/time -f %M "$starsift" --all --force --into "$out" "$catalog" 2>&1 >/dev/null | tail -1)
running=$((sections < cores ? sections : cores))
echo "peak RSS of --all, $running sections at once: $((peak / 1024)) MiB ($(awk -v p="$peak" -v r="$running" \
    'BEGIN { printf "%.1f", p / 1024 / r }') MiB a running section; target: at most 8 MiB a section plus a few MiB)"
