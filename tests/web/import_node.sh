#!/bin/bash
# mCIF files imported by the web build under node, by the importer built
# into it: named on the command line, and dropped (two compounds, a file the
# importer refuses and one that is no mCIF at all), and dropped while a
# dialog is open (it opens once the dialog is closed), give the native
# program's screens and working files, the reasons of the refusals included.
#
#   tests/web/import_node.sh SITE_DIR NATIVE_BUILD_DIR
set -u
: "${KORVELIN_NODE:=$(command -v /usr/bin/node node | head -1 || true)}"
top=$(cd "$(dirname "$0")/../.." && pwd)
site=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$top/tests/support/mcif.sh"
. "$top/tests/web/native_and_web.sh"
mcif Fe2O3 Smith >"$work/hematite.mcif"
mcif CoO Jones >"$work/coo.mcif"
echo "not a CIF" >"$work/broken.mcif"
echo "a note" >"$work/notes.txt"
# Each: what it does | its command line | its script.
runs=(
    "command-line|--dir . hematite.mcif|wait 40\nshot end.png\n"
    "dropped|-|wait 40\ndrop coo.mcif broken.mcif notes.txt hematite.mcif\nwait 40\nshot end.png\nkey Tab\nkey Alt+W\nkey m\nwait 5\nshot magn.png\n"
    "in-a-dialog|-|wait 40\nkey Alt+S\nkey e\nwait 5\ndrop coo.mcif\nwait 30\nshot waits.png\nkey Esc\nwait 30\nshot end.png\n"
)
fail=0
for r in "${runs[@]}"; do
    name=${r%%|*}
    rest=${r#*|}
    args=${rest%%|*}
    [ "$args" = - ] && args=""
    printf '%b' "${rest#*|}" >"$work/$name.script"
    for d in native web; do
        mkdir -p "$work/$name/$d"
        cp "$native/index.dbm" "$native/kelp.dbm" "$work"/*.mcif "$work/notes.txt" "$work/$name/$d/"
    done
    # shellcheck disable=SC2086
    native_and_web "$name" "$work/$name" "$work/$name.script" $args
done
[ $fail = 0 ] && echo "import_node: ${#runs[@]} imports as in the native program"
exit $fail
