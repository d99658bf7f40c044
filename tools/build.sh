#!/bin/bash
# Configures and builds KORVELIN into build/ (or $KORVELIN_BUILD_DIR):
# everything, or only the targets named in $KORVELIN_BUILD_TARGETS. The
# compiler's output goes to build.log in the build directory; it is shown
# when the build fails.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${KORVELIN_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KORVELIN_CMAKE_ARGS:-} >/dev/null
targets=()
for t in ${KORVELIN_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
mkdir -p "$dir"
log="$dir/build.log"
if ! cmake --build "$dir" -j"$(nproc)" "${targets[@]}" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "build failed; the whole output is in $log" >&2
    exit 1
fi
warnings=$(grep -c "warning:" "$log" || true)
[ "$warnings" -eq 0 ] || echo "built with $warnings compiler warnings (see $log)"
