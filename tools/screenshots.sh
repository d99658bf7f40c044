#!/bin/bash
# Remakes the README's pictures (docs/screenshots/*.png) from the sample
# database, through the program's script mode: no window needed.
#
#   tools/screenshots.sh [BUILD_DIR]     default: build
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
for f in korvelin catalog index.dbm kelp.dbm; do
    [ -e "$build/$f" ] || { echo "screenshots: $build/$f is missing; build first" >&2; exit 2; }
done
out=$top/docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/index.dbm" "$build/kelp.dbm" "$work/"
cat >"$work/shots.script" <<'SCRIPT'
# Past the About box
wait 40
# Search / Element, "fe" typed
key Alt+S
key e
wait 5
type fe
wait 3
shot search.png
# The first compound and its first phase: both panes hold text
key Enter
wait 5
key Enter
wait 5
key Enter
wait 10
shot main.png
# Pane 2: the crystal structure, turned a little
key Tab
key Alt+W
key s
wait 10
key Right
key Right
key Up
wait 5
shot crystal.png
key Esc
# Pane 1: the magnetic structure beside it
key Tab
key Alt+W
key g
wait 10
shot magnetic.png
key Esc
# Help / Index
key Alt+H
key i
wait 5
shot help.png
key Esc
wait 3
key Alt+F
key x
SCRIPT
cd "$work"
KORVELIN_VIDEO=headless KORVELIN_SCRIPT=shots.script "$build/korvelin" >/dev/null || {
    echo "screenshots: the scripted run failed" >&2; exit 1; }
for f in main search crystal magnetic help; do
    [ -s "$f.png" ] || { echo "screenshots: no $f.png" >&2; exit 1; }
    cp "$f.png" "$out/$f.png"
done
echo "screenshots: $(ls "$out" | tr '\n' ' ')in $out"
