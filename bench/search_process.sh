#!/bin/bash
# Whole-process searches over an index of 1 M records (537 MB, in the page
# cache): the program started headless on a script that runs one search to
# its "No matches!" box (Browse: to its list) and ends, less the same run
# over an empty index, against a plain read loop over the file with the
# program's own buffer size (dd, 256 KB blocks), a whole process too.
# Browse lists every record: its figure is the scan and the building of a
# list of RECORDS entries (the list's own cost: bench_korvelin's list_build).
#
#   [ROUNDS=5] bench/search_process.sh BUILD_DIR [RECORDS]     (1000000)
set -u
build=$(cd "${1:?usage: search_process.sh BUILD_DIR [RECORDS]}" && pwd)
n=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/full" "$work/empty"
: >"$work/empty/index.dbm"
cp "$build/kelp.dbm" "$work/full/"
cp "$build/kelp.dbm" "$work/empty/"
# Records that no search below matches; a thousand kinds, repeated.
python3 - "$work/full/index.dbm" "$n" <<'PY'
import struct, sys
path, n = sys.argv[1], int(sys.argv[2])
names = [b"Fe2 O3", b"Mn O", b"Ni O", b"Cr2 O3", b"Co Fe2 O4", b"U Pt3"]
groups = [b"R -3 c", b"F m -3 m", b"P 42/m n m", b"C 2/m"]
def rec(i):
    r = bytearray(537)
    cif = b"c%06d" % i
    r[0:len(cif)] = cif
    nm = names[i % 6]; r[10:10 + len(nm)] = nm
    g = groups[i % 4]; r[57:57 + len(g)] = g
    for k in range(1 + i % 3):
        o = 69 + 52 * k
        r[o:o + 2] = struct.pack("<h", k + 1)
        r[o + 2:o + 7] = b"helix"
        t = b"T<%d K" % (10 + i % 300); r[o + 32:o + 32 + len(t)] = t
    return bytes(r)
block = b"".join(rec(i) for i in range(1000))
with open(path, "wb") as f:
    for _ in range(n // 1000): f.write(block)
    f.write(block[: 537 * (n % 1000)])
PY
ms() { echo $(( ($2 - $1) / 1000000 )); }
# The median of an odd number of figures.
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
dd_ms() {
    local t0 t1
    t0=$(date +%s%N)
    dd if="$work/full/index.dbm" of=/dev/null bs=256k 2>/dev/null
    t1=$(date +%s%N)
    ms "$t0" "$t1"
}
run() { # dir script -> wall ms
    printf '%s' "$2" >"$work/s.script"
    local t0 t1
    t0=$(date +%s%N)
    (cd "$1" && KORVELIN_VIDEO=headless KORVELIN_SCRIPT="$work/s.script" "$build/korvelin" >/dev/null 2>&1)
    t1=$(date +%s%N)
    ms "$t0" "$t1"
}
cat "$work/full/index.dbm" >/dev/null
# On a shared machine the load changes from second to second: each search
# takes its floor in the same rounds as its own runs, a read loop, a run
# over the index and one over the empty index in turn, and the medians of
# ROUNDS rounds are compared.
rounds=${ROUNDS:-5}
echo "$n records; each figure the median of $rounds rounds"
START="wait 40
key Alt+S
"
END="wait 3
key Enter
wait 3
"
for s in "compound|key c
type zzz9
key Enter
" "group|key g
type Q9z
key Enter
" "element|key e
type Xe
key Enter
" "magn. struct.|key m
key Enter
key Enter
" "browse|key b
"; do
    name=${s%%|*}
    keys=${s#*|}
    f=(); e=(); d=()
    for i in $(seq "$rounds"); do
        d+=("$(dd_ms)")
        f+=("$(run "$work/full" "$START$keys$END")")
        e+=("$(run "$work/empty" "$START$keys$END")")
    done
    tf=$(median "${f[@]}"); te=$(median "${e[@]}"); floor=$(median "${d[@]}")
    awk -v name="$name" -v tf="$tf" -v te="$te" -v fl="$floor" 'BEGIN {
      what = name == "browse" ? "scan and list" : "the search"
      printf "%-14s whole run %5d ms, over an empty index %4d ms: %s %5d ms = %.2f x the read loop (dd bs=256k: %d ms)\n",
        name, tf, te, what, tf - te, (tf - te) / fl, fl }'
done
