#!/bin/bash
# Installs what the tests need too (tools/deps.sh), builds everything, and
# runs every test through CTest.
# KORVELIN_SANITIZE=1 builds and tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ instead.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/deps.sh"
if [ -n "${KORVELIN_SANITIZE:-}" ]; then
  export KORVELIN_BUILD_DIR=$top/build-asan
  export KORVELIN_CMAKE_ARGS="${KORVELIN_CMAKE_ARGS:-} -DKORVELIN_SANITIZE=ON"
fi
# The tests on, whatever tools/start.sh left configured in the same tree.
KORVELIN_CMAKE_ARGS="${KORVELIN_CMAKE_ARGS:-} -DKORVELIN_TESTS=ON" bash "$top/tools/build.sh"
cd "${KORVELIN_BUILD_DIR:-$top/build}"
# The tests' own temporary directories, from the runs before this one: each
# run makes its own, and kept they grow a tree by gigabytes.
rm -rf tests/tmp
# The build's settings are not the tests': the tests that build a tree of
# their own (a fresh clone's tools/start.sh) must not be sent to this one.
env -u KORVELIN_BUILD_DIR -u KORVELIN_CMAKE_ARGS -u KORVELIN_BUILD_TARGETS \
  ctest --output-on-failure -j"$(nproc)" --timeout 600
