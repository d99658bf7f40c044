#!/bin/bash
# dbm import on an mCIF whose parent group number is not a space group's
# (1 to 230): the file is imported all the same, without the number, and
# the conversion of a huge number does not overflow (the sanitizer build
# stops on it).
bin=$1
dbm=$(dirname "$bin")/dbm
here=$(cd "$(dirname "$0")" && pwd)
src=$here/../../shared/mcif/0.15_MnF2.mcif
[ -x "$dbm" ] || { echo "skipped: no dbm"; exit 77; }
"$dbm" import 2>&1 | grep -q "usage: dbm import" || { echo "skipped: dbm without import"; exit 77; }
[ -f "$src" ] || { echo "skipped: ../shared/mcif (its 0.15_MnF2.mcif) is absent beside the source tree"; exit 77; }
. "$here/support/basics.sh"
temp_work
for no in 136 2e21 -5 231 x; do
    rm -rf "$work/src"; mkdir "$work/src"
    sed "s/^\(_parent_space_group.IT_number  *\)136/\1$no/" "$src" >"$work/MnF2.mcif"
    grep -q "IT_number  *$no\$" "$work/MnF2.mcif" || { echo "FAIL: fixture edit for $no"; exit 1; }
    (cd "$work" && "$dbm" import MnF2.mcif src >"$work/out" 2>&1) || { echo "FAIL: import with group number $no"; cat "$work/out"; exit 1; }
    c0=$(find "$work/src" -name '*.c0' | head -1)
    [ -n "$c0" ] || { echo "FAIL: nothing written with group number $no"; cat "$work/out"; exit 1; }
    line=$(grep -m1 '\[' "$c0")
    case $no in
        136) echo "$line" | grep -q '\[136\]' || { echo "FAIL: 136 not written: $line"; exit 1; } ;;
        *) echo "$line" | grep -qE '\[(2147483647|-?[0-9]{4,}|-5|231)\]' && { echo "FAIL: $no written as $line"; exit 1; } ;;
    esac
    echo "$no: $line"
done
echo ok
