#!/bin/bash
# The searches of the SQLite database on the web build under node: each new
# search typed into its dialog, and the compound search's list of a formula,
# give the native program's screens and working files, byte for byte.
#
#   tests/web/searches_node.sh SITE_DIR NATIVE_BUILD_DIR
set -u
: "${KORVELIN_NODE:=$(command -v /usr/bin/node node | head -1 || true)}"
top=$(cd "$(dirname "$0")/../.." && pwd)
site=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each: what it does | the keys after the Search menu is open.
searches=(
    "entry|key n\ntype 0.59\nkey Enter\n"
    "magnetic-group|key o\ntype R-3'c'\nkey Enter\nkey Enter\nkey Enter\n"
    "vector|key v\ntype 0 0 -0.1651\nkey Enter\nkey Enter\nkey Enter\n"
    "transition|key t\ntype 950-960\nkey Enter\nkey Enter\nkey Enter\n"
    "formula-list|key c\ntype cr2o3\nkey Enter\nwait 10\nshot list.png\nkey Down\nkey Enter\nkey Enter\n"
)
fail=0
for s in "${searches[@]}"; do
    name=${s%%|*}
    printf 'wait 40\nclick 80 5\n%b\nwait 20\nshot end.png\n' "${s#*|}" >"$work/$name.script"
    for d in native web; do
        mkdir -p "$work/$name/$d"
        cp "$native/index.dbm" "$native/kelp.dbm" "$native/korvelin.sqlite" "$work/$name/$d/"
    done
    export KORVELIN_VIDEO=headless KORVELIN_SCRIPT=$work/$name.script
    (cd "$work/$name/native" && "$native/korvelin" >/dev/null 2>&1)
    (cd "$work/$name/web" && "$KORVELIN_NODE" "$top/platform/web/run-node.js" "$site" >/dev/null 2>&1)
    [ -s "$work/$name/native/magne.out" ] || { echo "FAIL: $name: the native run opened no phase"; fail=1; }
    for f in $(cd "$work/$name/native" && ls *.png cryst.out magne.out refer.out 2>/dev/null); do
        cmp -s "$work/$name/native/$f" "$work/$name/web/$f" ||
            { echo "FAIL: $name: $f differs (or is missing) in the web build's run"; fail=1; }
    done
done
[ $fail = 0 ] && echo "searches_node: ${#searches[@]} searches of the SQLite database as in the native program"
exit $fail
