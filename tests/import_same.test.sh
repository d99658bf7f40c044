#!/bin/bash
# dbm import over the real collections beside the source tree writes the
# same bytes as the tree recorded in fixtures/import-corpus.sha256. A change
# to what the importer writes shows here file by file; when it is meant,
# record the new tree with --record (and say in the commit what changed).
bin=$1
dbm=$(dirname "$bin")/dbm
[ -x "$dbm" ] || { echo "skipped: no dbm"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/support/basics.sh"
shared=$here/../../shared
[ -d "$shared/mcif" ] && [ -d "$shared/mcif-corpus" ] ||
    { echo "skipped: ../shared/mcif and ../shared/mcif-corpus are absent beside the source tree"; exit 77; }
temp_work
"$dbm" import "$shared/mcif" "$shared/mcif-corpus" "$work/src" >"$work/out" 2>&1
rc=$?
[ $rc -le 1 ] || { echo "FAIL: dbm import ended with $rc"; tail "$work/out"; exit 1; }
(cd "$work/src" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum) >"$work/sums"
if [ "${2:-}" = --record ]; then
    cp "$work/sums" "$here/fixtures/import-corpus.sha256"
    echo "recorded $(wc -l <"$work/sums") files"
    exit 0
fi
if ! diff <(awk '{print $2, $1}' "$here/fixtures/import-corpus.sha256") \
          <(awk '{print $2, $1}' "$work/sums") >"$work/diff"; then
    echo "FAIL: the import differs from the recorded tree in $(grep -c '^[<>]' "$work/diff") lines:"
    head -n 40 "$work/diff"
    exit 1
fi
echo "the import of $(wc -l <"$work/sums") files is the recorded one"
