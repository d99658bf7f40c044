#!/bin/bash
# Installs what building and running needs (tools/deps.sh --run), builds,
# and starts KORVELIN on the bundled sample database. Without a display it runs the demo script headless.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/deps.sh" --run
# Only what it runs: the program, its tools and the sample database, with
# no test configured (tools/test.sh installs and builds the tests).
echo "Building KORVELIN, dbm, catalog and the sample database ..."
KORVELIN_CMAKE_ARGS="${KORVELIN_CMAKE_ARGS:-} -DKORVELIN_TESTS=OFF" \
  KORVELIN_BUILD_TARGETS="korvelin catalog dbm sample_db" bash "$top/tools/build.sh"
bin="$top/build"
run="$bin/session"
mkdir -p "$run"
cp "$bin/index.dbm" "$bin/kelp.dbm" "$run/" 2>/dev/null || echo "note: no sample database was built"
cd "$run"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${KORVELIN_VIDEO:-sdl}" != headless ]; then
  # A display named in the environment may still not answer: the program
  # then says "no display" and ends with status 1, and the demo runs instead.
  err=$(mktemp)
  status=0
  "$bin/korvelin" 2>"$err" || status=$?
  cat "$err" >&2
  if [ $status -ne 1 ] || ! grep -q "no display" "$err"; then
    rm -f "$err"
    exit $status
  fi
  rm -f "$err"
fi
echo "No display found: running the demo script headless instead."
status=0
KORVELIN_VIDEO=headless KORVELIN_SCRIPT="$top/tools/demo.script" "$bin/korvelin" || status=$?
echo "The demo ended with status $status; its screenshots are in $run:"
ls "$run"/*.png 2>/dev/null || true
exit $status
