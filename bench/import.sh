#!/bin/bash
# Import and build timings beside floors measured in the same run:
#   the corpus import (dbm import of every file of ../shared/mcif,
#   ../shared/mcif-corpus and ../shared/mcif-more into a new tree) beside
#   reading those files;
#   the whole database built from data/ (dbm build) beside reading its
#   member files.
#
#   bench/import.sh [BUILD_DIR [SHARED_DIR]]   default: build and ../shared
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
dbm=$build/dbm
[ -x "$dbm" ] || { echo "import.sh: $dbm is missing; build first" >&2; exit 2; }
shared=${2:-$top/../shared}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }
best() { # best of three runs of "$@", in seconds
    local b=
    for _ in 1 2 3; do
        local t0 t1
        t0=$(now)
        "$@" >/dev/null 2>&1 || true
        t1=$(now)
        b=$(echo "$t0 $t1 ${b:-1e9}" | awk '{ d = $2 - $1; print (d < $3 ? d : $3) }')
    done
    echo "$b"
}
folders=()
for d in mcif mcif-corpus mcif-more; do [ -d "$shared/$d" ] && folders+=("$shared/$d"); done
# Each import into a tree of its own, none removed before the end: a removal
# timed with the import, and the freed inodes that ext4 without a journal
# passes over for a minute afterwards, are no cost of the import.
runs=0
import_once() {
    runs=$((runs + 1))
    "$dbm" import "${folders[@]}" "$work/src-$runs"
}
build_once() { rm -rf "$work/out"; "$dbm" build "$top/data" "$work/out"; }
read_corpus() { find "${folders[@]}" -name '*.mcif' -print0 | xargs -0 cat >/dev/null; }
read_members() { find "$top/data" -type f -print0 | xargs -0 cat >/dev/null; }

if [ -d "$shared/mcif-corpus" ]; then
    n=$(find "${folders[@]}" -name '*.mcif' | wc -l)
    floor=$(best read_corpus)
    t=$(best import_once)
    printf 'import of %d files       %7.3f s   floor (reading them) %7.3f s   goal < 5 s\n' "$n" "$t" "$floor"
else
    echo "import: skipped, no ../shared/mcif-corpus"
fi
c=$(find "$top/data" -name record | wc -l)
floor=$(best read_members)
t=$(best build_once)
printf 'build of %d compounds    %7.3f s   floor (reading the members) %7.3f s   goal < 1 s\n' "$c" "$t" "$floor"
