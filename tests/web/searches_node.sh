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
. "$top/tests/web/native_and_web.sh"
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
    native_and_web "$name" "$work/$name" "$work/$name.script"
done
[ $fail = 0 ] && echo "searches_node: ${#searches[@]} searches of the SQLite database as in the native program"
exit $fail
