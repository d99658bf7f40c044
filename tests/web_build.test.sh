#!/bin/bash
# The web build still builds from this tree (its backend implements every
# platform function the program calls), and the demo script on it under node
# still gives the native program's screenshots byte for byte. Skipped where
# Debian's emscripten is not installed, and in the sanitizer build (the web
# build is the same either way).
#
#   tests/web_build.test.sh BUILD_DIR/korvelin
bin=$(cd "$(dirname "$1")" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v emcc >/dev/null || ! command -v node >/dev/null; then
    echo "no emcc or node: skipped"
    exit 77
fi
if grep -q '^KORVELIN_SANITIZE:BOOL=ON' "$bin/CMakeCache.txt" 2>/dev/null; then
    echo "sanitizer build: skipped"
    exit 77
fi
# A file an earlier build left in the build tree's site (an earlier
# layout's database package) must not reach the site served.
mkdir -p "$bin/web/wasm/site" && echo old >"$bin/web/wasm/site/korvelin.data"
# Quietly: the whole log is kept, its end shown on a failure. The native
# tools, database and program are this build's own. A compiler warning fails.
if ! KORVELIN_WERROR=ON KORVELIN_WEB_HOST=$bin bash "$top/tools/web.sh" "$bin/web" >"$bin/web.log" 2>&1; then
    tail -30 "$bin/web.log"
    echo "FAIL: the web build (whole log: $bin/web.log)"
    exit 1
fi
status=0
if [ -e "$bin/web/site/korvelin.data" ]; then
    echo "FAIL: the site holds korvelin.data, a file this build does not make"
    status=1
fi
bash "$top/tests/web/demo_node.sh" "$bin/web/site" "$bin" || status=1
bash "$top/tests/web/searches_node.sh" "$bin/web/site" "$bin" || status=1
bash "$top/tests/web/import_node.sh" "$bin/web/site" "$bin" || status=1
exit $status
