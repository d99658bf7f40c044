#!/bin/bash
# In the window under a private Xvfb: a full repaint at 2x, a change of a few
# rows, and a viewer key to its frame on screen, beside presenting a ready
# frame on the same renderer (bench_korvelin --window).
#
#   bench/window.sh BUILD_DIR
build=$(cd "${1:?usage: window.sh BUILD_DIR}" && pwd)
command -v Xvfb >/dev/null || { echo "needs Xvfb"; exit 77; }
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../tests/support/xvfb.sh"
start_xvfb
cd "$work" && "$build/bench/bench_korvelin" --window
