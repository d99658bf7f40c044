#!/bin/bash
# The page's address cannot give the program a script to run (a link
# could otherwise type keys of its choosing); a test's page can. Skipped
# without node.
#
#   tests/web_address.test.sh BUILD_DIR/korvelin
top=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v node >/dev/null; then
    echo "no node: skipped"
    exit 77
fi
node "$top/tests/web/pre_address.js" "$top/platform/web/pre.js"
