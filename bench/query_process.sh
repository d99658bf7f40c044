#!/bin/bash
# dbm query as a whole process against the bundled collection's SQLite file,
# beside two floors in the same rounds: the sqlite3 command running the same
# question (its value bound as a parameter too) and a plain read of the file
# (cat). Medians of ROUNDS rounds, each round every command once in turn.
#
#   [ROUNDS=31] bench/query_process.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: query_process.sh BUILD_DIR}" && pwd)
rounds=${ROUNDS:-31}
db=$build/korvelin.sqlite
[ -f "$db" ] || { echo "no $db: build the sample database first" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "no sqlite3 command (apt-get install sqlite3)" >&2; exit 2; }
sql="SELECT c.name, p.label FROM phase p JOIN compound c ON c.id = p.compound_id"
# name | dbm query options | the sqlite3 command's parameter and condition
cases=(
    "bns|--bns 136.499|@v '136.499'|p.bns_number = @v"
    "entry|--entry 1.31|@v '1.31'|p.entry = @v"
    "t-range|--t-range 300-|@v 300|p.t_transition >= @v"
    "element|--element Mn|@v 'Mn'|EXISTS (SELECT 1 FROM element e WHERE e.compound_id = c.id AND e.symbol = @v)"
)
ms() { # the median of the numbers on stdin
    sort -n | awk '{v[NR] = $1} END {printf "%.2f", v[int((NR + 1) / 2)]}'
}
now() { date +%s%N; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat "$db" >/dev/null
for c in "${cases[@]}"; do
    IFS='|' read -r name opts param cond <<<"$c"
    for ((r = 0; r < rounds; r++)); do
        t0=$(now); "$build/dbm" query --db "$build" $opts >/dev/null; t1=$(now)
        sqlite3 "$db" ".parameter set $param" "$sql WHERE $cond" >/dev/null; t2=$(now)
        cat "$db" >/dev/null; t3=$(now)
        echo "$(((t1 - t0) / 1000))" >>"$work/$name.dbm"
        echo "$(((t2 - t1) / 1000))" >>"$work/$name.sql"
        echo "$(((t3 - t2) / 1000))" >>"$work/$name.cat"
    done
    printf "%-8s dbm query %6s ms   sqlite3 %6s ms   cat %6s ms\n" "$name" \
        "$(awk '{print $1 / 1000}' "$work/$name.dbm" | ms)" \
        "$(awk '{print $1 / 1000}' "$work/$name.sql" | ms)" \
        "$(awk '{print $1 / 1000}' "$work/$name.cat" | ms)"
done
