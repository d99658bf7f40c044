#!/bin/bash
# Two builds of the web site from the same commit are the same, byte for
# byte: SITE_DIR (a build of this checkout) against a build made in a fresh
# clone of its commit elsewhere, with a native build of its own (other
# paths, times and order). Meaningful on a clean checkout (CI's).
#
#   tests/web/same_site.sh SITE_DIR
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
site=$(cd "$1" && pwd)
[ -z "$(git -C "$top" status --porcelain --untracked-files=no)" ] ||
    echo "same_site: note: the checkout has uncommitted changes; the clone builds its commit only"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$top" "$work/clone" || { echo "FAIL: cannot clone $top"; exit 1; }
if ! env -u KORVELIN_WEB_HOST bash "$work/clone/tools/web.sh" "$work/build" >"$work/web.log" 2>&1; then
    tail -30 "$work/web.log"
    echo "FAIL: the second build of the site"
    exit 1
fi
fail=0
for f in $( (cd "$site" && find . -type f; cd "$work/build/site" && find . -type f) | sort -u); do
    if ! cmp -s "$site/$f" "$work/build/site/$f"; then
        echo "FAIL: ${f#./} differs between the two builds"
        fail=1
    fi
done
[ $fail = 0 ] && echo "same_site: $(find "$site" -type f | wc -l) files identical in both builds"
exit $fail
