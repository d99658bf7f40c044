#!/bin/bash
# The page in headless chromium against the native program for the same keys.
#
#   tests/web/browser.sh SITE_DIR NATIVE_BUILD_DIR
# PLAYWRIGHT_CORE: the playwright-core module (tools/web.sh installs it).
set -u
# Debian's Node.js (tools/deps.sh installs it) before another on the PATH.
: "${KORVELIN_NODE:=$(command -v /usr/bin/node node | head -1 || true)}"
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
ref=$(mktemp -d)
trap 'rm -rf "$ref"' EXIT
# The page's database: the index, the archive and the SQLite file.
db=("$native/index.dbm" "$native/kelp.dbm" "$native/korvelin.sqlite")
cp "${db[@]}" "$ref/"
"$KORVELIN_NODE" "$here/browser.js" --script >"$ref/walk.script" || exit 1
# The native printout goes to a file the browser's download is compared with.
if ! (cd "$ref" && KORVELIN_VIDEO=headless KORVELIN_SCRIPT=$ref/walk.script \
    KORVELIN_PRINTER=$ref/printout "$native/korvelin"); then
    echo "FAIL: the native reference run did not end by File / Exit"
    exit 1
fi
# The searches from a start of their own; their screens beside the walk's.
mkdir "$ref/searches"
cp "${db[@]}" "$ref/searches/"
"$KORVELIN_NODE" "$here/browser.js" --searches >"$ref/searches.script" || exit 1
if ! (cd "$ref/searches" && KORVELIN_VIDEO=headless KORVELIN_SCRIPT=$ref/searches.script "$native/korvelin"); then
    echo "FAIL: the native run of the searches did not end by File / Exit"
    exit 1
fi
mv "$ref/searches/"search-*.png "$ref/"
# The person's own files: dropped on the native window, as the page's drop
# and file button hand them on (browser.js fetches them from REF_DIR too).
. "$here/../support/mcif.sh"
mcif CoO Jones >"$ref/coo.mcif"
echo "not a CIF" >"$ref/broken.mcif"
mkdir "$ref/import"
cp "${db[@]}" "$ref/coo.mcif" "$ref/broken.mcif" "$ref/import/"
"$KORVELIN_NODE" "$here/browser.js" --imports >"$ref/import.script" || exit 1
if ! (cd "$ref/import" && KORVELIN_VIDEO=headless KORVELIN_SCRIPT=$ref/import.script \
    "$native/korvelin" 2>"$ref/import.err"); then
    cat "$ref/import.err"
    echo "FAIL: the native run of the dropped files did not end by File / Exit"
    exit 1
fi
mv "$ref/import/"*.png "$ref/"
# Screens of a failed check are kept for a look.
export KORVELIN_WEB_FAILED=${KORVELIN_WEB_FAILED:-$site/..}
"$KORVELIN_NODE" "$here/browser.js" "$site" "$ref"
