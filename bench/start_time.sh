#!/bin/bash
# The time of a first tools/start.sh (dependencies installed, a fresh clone,
# no display: it builds and runs the demo headless) beside its floor, the
# configure and build of the three programs alone (korvelin, dbm, catalog)
# in another fresh clone, in the same run. Each is measured ROUNDS times,
# alternating, and the best of each is compared.
#
#   bench/start_time.sh [ROUNDS]      default 2
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-2}
bash "$top/tools/deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }
best_start="" best_floor=""
for r in $(seq "$rounds"); do
    rm -rf "$work/a" "$work/b"
    git clone -q "$top" "$work/a"
    git clone -q "$top" "$work/b"
    t0=$(now)
    (cd "$work/a" && cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
        cmake --build build -j"$(nproc)" --target korvelin dbm catalog >/dev/null 2>&1)
    floor=$(awk -v a="$t0" -v b="$(now)" 'BEGIN {print b - a}')
    t0=$(now)
    (cd "$work/b" && env -u DISPLAY -u WAYLAND_DISPLAY bash tools/start.sh >/dev/null 2>&1)
    start=$(awk -v a="$t0" -v b="$(now)" 'BEGIN {print b - a}')
    printf 'round %d: tools/start.sh %.1f s, the three programs alone %.1f s\n' "$r" "$start" "$floor"
    best_start=$(awk -v a="$start" -v b="${best_start:-$start}" 'BEGIN {print (a < b ? a : b)}')
    best_floor=$(awk -v a="$floor" -v b="${best_floor:-$floor}" 'BEGIN {print (a < b ? a : b)}')
done
printf 'best: tools/start.sh %.1f s, floor %.1f s, %.2f x (goal: within 1.2 x)\n' \
    "$best_start" "$best_floor" "$(awk -v a="$best_start" -v b="$best_floor" 'BEGIN {print a / b}')"
