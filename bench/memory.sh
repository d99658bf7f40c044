#!/bin/bash
# Peak resident memory of the demo session (tools/demo.script: a search,
# both viewers with dumps, the help, File / Exit), headless and in the window
# under Xvfb, each run beside the floors measured in the same round: an empty
# C++ program loading the libraries a headless run loads (libpng, zlib,
# SQLite), and one loading SDL2 as well.
#
#   bench/memory.sh BUILD_DIR [ROUNDS]     (3 rounds)
#
# BUILD_DIR holds korvelin, catalog, the bundled database and bench/mem_floor*.
set -u
build=$(cd "${1:?usage: memory.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
for f in "$build/korvelin" "$build/bench/mem_floor" "$build/bench/mem_floor_sdl"; do
    [ -x "$f" ] || { echo "build $(basename "$f") first (target bench_memory)"; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time"; exit 77; }
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
window=0
if command -v Xvfb >/dev/null; then
    . "$top/tests/support/xvfb.sh"
    start_xvfb
    window=1
fi

# Peak resident KB of one run of "$@" in a fresh folder holding the database.
peak() {
    rm -rf "$work/run"
    mkdir -p "$work/run"
    cp "$build/index.dbm" "$build/kelp.dbm" "$build/korvelin.sqlite" "$work/run/"
    (cd "$work/run" && /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>"$work/err") ||
        { echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
    tail -1 "$work/rss"
}

for r in $(seq "$rounds"); do
    h=$(peak env KORVELIN_VIDEO=headless KORVELIN_SCRIPT="$top/tools/demo.script" "$build/korvelin")
    f=$(peak "$build/bench/mem_floor")
    line="round $r: headless demo $h KB, floor (libpng, zlib, SQLite) $f KB"
    if [ $window = 1 ]; then
        w=$(peak env KORVELIN_VIDEO=sdl SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
            KORVELIN_SCRIPT="$top/tools/demo.script" "$build/korvelin")
        line="$line; window demo $w KB"
    fi
    fs=$(peak "$build/bench/mem_floor_sdl")
    echo "$line; floor with SDL2 $fs KB"
done
