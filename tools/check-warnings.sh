#!/bin/bash
# Fails on any compiler warning in the builds the test run does not make:
# gcc at -O3 (some warnings need its deeper analysis) and clang, each with
# -Werror, building everything once (program, tools, tests, benchmarks; the
# fuzz targets with clang) and running nothing. The test run itself is the
# gcc -O2 build with -Werror (.ci/run). Prints how long each build took.
#
#   tools/check-warnings.sh [BUILD_ROOT]    default: the top of the tree
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$top}
jobs=$(nproc)
. "$top/tools/lib/build.sh"

build() { # name, cmake arguments...
    local dir=$root/build-werror-$1 start=$SECONDS
    shift
    mkdir -p "$dir"
    : >"$dir/build.log"
    korv_logged "$dir/build.log" "check-warnings: configuring $(basename "$dir")" \
        cmake -S "$top" -B "$dir" -DKORVELIN_WERROR=ON -DKORVELIN_BENCH=ON "$@" || exit 1
    korv_logged "$dir/build.log" "check-warnings: the $(basename "$dir") build" \
        cmake --build "$dir" -j"$jobs" || exit 1
    echo "check-warnings: $(basename "$dir") clean in $((SECONDS - start)) s"
}

# gcc at -O3, without debug information.
CC=gcc CXX=g++ build gcc-o3 -DCMAKE_BUILD_TYPE=Release
# clang: its warnings come from the front end, so no optimisation and no
# debug information; the fuzz targets come along.
CC=clang CXX=clang++ build clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DCMAKE_C_FLAGS_DEBUG=-O0 -DKORVELIN_FUZZ=ON
