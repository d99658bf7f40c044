#!/bin/bash
# Fails when a .cpp or .c file declares something `extern`: declarations
# shared between files belong in headers. Exempt: `extern "C"` (the fuzz
# entry points, the link's --wrap functions) and POSIX's `environ`, which no
# header declares.
cd "$(dirname "$0")/.." || exit 2
hits=$(git ls-files -z '*.cpp' '*.c' |
    xargs -0 grep -nE '^[[:space:]]*extern[[:space:]]' |
    grep -vE ':[[:space:]]*extern[[:space:]]+"C"' |
    grep -vE ':[[:space:]]*extern[[:space:]]+char[[:space:]]*\*\*[[:space:]]*environ;')
if [ -n "$hits" ]; then
    echo "extern declarations in source files (move them into a header):"
    echo "$hits"
    exit 1
fi
