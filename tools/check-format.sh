#!/bin/bash
# Fails when clang-format (the repo's .clang-format) would change a file.
cd "$(dirname "$0")/.." || exit 2
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 "$CLANG_FORMAT" --dry-run -Werror
