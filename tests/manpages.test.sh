#!/bin/bash
# The man pages: mandoc finds nothing to warn about, and they cover what the
# programs offer: every option of each --help, every environment variable
# the program reads, every exit status, the viewers' keys.
build=$(cd "$(dirname "$1")" && pwd)
man=$(cd "$(dirname "$0")/../dist/man" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
. "$(dirname "$0")/support/basics.sh"
need mandoc
fail=0
for page in korvelin dbm catalog; do
    out=$(mandoc -T lint -W warning "$man/$page.1" 2>&1) || { echo "FAIL: $page.1:"; echo "$out"; fail=1; }
    [ -z "$out" ] || { echo "FAIL: mandoc on $page.1:"; echo "$out"; fail=1; }
    # The installed page is the source page.
    gz=$build/dist/man/$page.1.gz
    zcat "$gz" 2>/dev/null | cmp -s - "$man/$page.1" || { echo "FAIL: $gz is not $page.1"; fail=1; }
    text=$(mandoc -T ascii "$man/$page.1" | col -bx)
    for opt in $("$build/$page" --help 2>&1 | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
        grep -qF -- "$opt" <<<"$text" || { echo "FAIL: $page.1 does not mention $opt"; fail=1; }
    done
    for st in 0 1 2; do
        sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<<"$text" | grep -qE "^ +$st " ||
            { echo "FAIL: $page.1 does not explain exit status $st"; fail=1; }
    done
done
text=$(mandoc -T ascii "$man/korvelin.1" | col -bx)
for cmd in build check list import; do
    "$build/dbm" --help 2>&1 | grep -q "dbm $cmd" || continue
    grep -q "dbm $cmd\|^ *$cmd " <(mandoc -T ascii "$man/dbm.1" | col -bx) || { echo "FAIL: dbm.1 lacks $cmd"; fail=1; }
done
for var in $(grep -rhoE 'getenv\("[A-Z_]+"\)' "$src"/platform "$src"/shell "$src"/search "$src"/views "$src"/widgets |
    sed -E 's/getenv\("(.*)"\)/\1/' | grep -vx PATH | sort -u); do
    sed -n '/^ENVIRONMENT/,/^FILES/p' <<<"$text" | grep -qw "$var" ||
        { echo "FAIL: korvelin.1 does not explain $var"; fail=1; }
done
sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<<"$text" | grep -qE "^ +3 " || { echo "FAIL: no exit status 3"; fail=1; }
# The keys a user cannot guess: the viewers' bonds and turns, their aliases,
# the dump names.
for want in "F1" "F2" "F3" "Ctrl+Left, s" "Ctrl+Right, t" "Ins, Del" "Home, End" "PgUp, PgDn" \
    "Alt+Enter" "Tab" "crys10.pcx" "crys10.png" "magnNM.pcx" "H' as Up" "=' as F3" "cryst.out"; do
    grep -qF -- "$want" <<<"$text" || { echo "FAIL: korvelin.1 does not mention $want"; fail=1; }
done
[ $fail -eq 0 ] && echo ok
exit $fail
