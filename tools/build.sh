#!/bin/bash
# Configures and builds KORVELIN into build/ (or $KORVELIN_BUILD_DIR).
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${KORVELIN_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KORVELIN_CMAKE_ARGS:-} >/dev/null
cmake --build "$dir" -j"$(nproc)"
