#!/bin/bash
# The import's cost per file at 100, 1000 and 10 000 files, beside reading
# the same files in the same run. The files are the corpus's, copied under
# new names in this benchmark's own folder until there are enough: a copy
# "9R.ENTRY_FORMULA.mcif" is the same structure under another entry. Its
# formula and cell are its original's, but its temperatures are too, so the
# crystal reader could not tell the two apart: it is kept apart, a compound
# of its own, after being tried against each compound of its formula so far.
#
# Every import writes into a new tree, and no tree is removed before the
# end: ext4 without a journal passes over every inode freed in the last
# minute when it makes a file, so the removal of the run before (timed
# with the import, once) made each run pay for the one before it.
# After the table, each count is imported once more over the tree its best
# run wrote, replacing every compound.
#
#   bench/import_scale.sh [BUILD_DIR [SHARED_DIR [COUNTS...]]]
#   default: build, ../shared, 100 1000 10000
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
dbm=$build/dbm
[ -x "$dbm" ] || { echo "import_scale.sh: $dbm is missing; build first" >&2; exit 2; }
shared=${2:-$top/../shared}
shift $(($# < 2 ? $# : 2))
counts=${*:-100 1000 10000}
[ -d "$shared/mcif-corpus" ] || { echo "import_scale: skipped, no $shared/mcif-corpus"; exit 0; }
work=$(mktemp -d)
mkdir "$work/out"
trap 'rm -rf "$work"' EXIT
# Best of three runs of "$@": "WALL USER" in seconds, USER the CPU time in
# the program itself (the file system's work is system time, apart).
# The tree of the best run is named in $work/best.
best() {
    local b= u= TIMEFORMAT='%R %U'
    for _ in 1 2 3; do
        local t
        t=$({ time "$@" >/dev/null 2>&1; } 2>&1 || true)
        if [ -z "$b" ] || awk -v x="${t% *}" -v y="$b" 'BEGIN { exit !(x < y) }'; then
            b=${t% *} u=${t#* }
            [ ! -e "$work/last" ] || cp "$work/last" "$work/best"
        fi
    done
    echo "$b $u"
}
mapfile -t corpus < <(ls "$shared"/mcif/*.mcif "$shared"/mcif-corpus/*.mcif)
# N files in $work/in-N: every file of the corpus as often as N allows (a
# copy's name begins "9R." for its round R), the rest spread evenly over it,
# so that each set holds the corpus's mix.
make_set() {
    local n=$1 dir=$work/in-$1 m=${#corpus[@]} i r b
    mkdir -p "$dir"
    for ((i = 0; i < n; i++)); do
        r=$((i / m))
        f=${corpus[$((i % m))]}
        [ "$n" -ge "$m" ] || f=${corpus[$((i * m / n))]}
        b=$(basename "$f")
        [ "$r" -gt 0 ] && b="9$r.$b"
        ln "$f" "$dir/$b" 2>/dev/null || cp "$f" "$dir/$b"
    done
}
runs=0
# Into a tree of its own, named in $work/last; the trees go at the end.
import_set() {
    runs=$((runs + 1))
    echo "$work/out/$1-$runs" >"$work/last"
    "$dbm" import "$work/in-$1" "$work/out/$1-$runs"
}
read_set() { cat "$work/in-$1"/*.mcif >/dev/null; }

first=
again=()
for n in $counts; do
    make_set "$n"
    rm -f "$work/last" "$work/best"
    read -r floor _ <<<"$(best read_set "$n")"
    read -r t user <<<"$(best import_set "$n")"
    per=$(echo "$t $n" | awk '{ printf "%.3f", 1000 * $1 / $2 }')
    cpu=$(echo "$user $n" | awk '{ printf "%.3f", 1000 * $1 / $2 }')
    fper=$(echo "$floor $n" | awk '{ printf "%.4f", 1000 * $1 / $2 }')
    [ -n "$first" ] || first="$per $cpu"
    ratio=$(echo "$per $cpu $first" | awk '{ printf "%.2f x, CPU %.2f x", $1 / $3, $2 / $4 }')
    printf 'import of %5d files %8.3f s  %6s ms a file (CPU in the program %s ms; %s the first)   floor (reading them) %7.3f s, %s ms a file\n' \
        "$n" "$t" "$per" "$cpu" "$ratio" "$floor" "$fper"
    again+=("$n $(cat "$work/best")")
done
for a in "${again[@]}"; do
    read -r n tree <<<"$a"
    TIMEFORMAT='%R %U'
    t=$({ time "$dbm" import "$work/in-$n" "$tree" >/dev/null 2>&1; } 2>&1 || true)
    printf 'again over its tree, %5d files %8.3f s  %6s ms a file (CPU in the program %s ms)\n' "$n" "${t% *}" \
        "$(echo "${t% *} $n" | awk '{ printf "%.3f", 1000 * $1 / $2 }')" \
        "$(echo "${t#* } $n" | awk '{ printf "%.3f", 1000 * $1 / $2 }')"
done
