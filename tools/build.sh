#!/bin/bash
# Configures and builds KORVELIN into build/ (or $KORVELIN_BUILD_DIR):
# everything, or only the targets named in $KORVELIN_BUILD_TARGETS. The
# compiler's output goes to build.log in the build directory; it is shown
# when the build fails.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/lib/build.sh"
dir=${KORVELIN_BUILD_DIR:-$top/build}
log="$dir/build.log"
mkdir -p "$dir"
: >"$log"
# shellcheck disable=SC2086
korv_logged "$log" "configuring" cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KORVELIN_CMAKE_ARGS:-} ||
    exit 1
targets=()
for t in ${KORVELIN_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
korv_logged "$log" "the build" cmake --build "$dir" -j"$(nproc)" "${targets[@]}" || exit 1
warnings=$(grep -c "warning:" "$log" || true)
[ "$warnings" -eq 0 ] || echo "built with $warnings compiler warnings (see $log)"
