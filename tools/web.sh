#!/bin/bash
# Builds KORVELIN for the web with Debian's Emscripten and writes a static
# site: index.html, the program's JS and wasm, and the bundled database.
#
#   tools/web.sh [BUILD_DIR]     default: build-web; the site goes to BUILD_DIR/site
#   tools/web.sh --deps          only fetch and build the libraries
#   tools/web.sh --test [DIR]    build, then run the web tests (tests/web)
#   tools/web.sh --bench [DIR]   build, then measure the page (bench/web_page.js)
# KORVELIN_WERROR=ON fails the build on a compiler warning (the tests and CI).
#
# zlib, libpng and libarchive come from Debian's source packages (fetched
# by tools/lib/debian.sh, which leaves the system's apt set-up alone) and
# are built with emcc into a cache outside the clone, one directory per set
# of versions:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/korvelin-web/deps-<versions>
# The build tools that run at build time (fontgen, dbm) are built natively
# in BUILD_DIR/host.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deps_only=0
run_tests=0
run_bench=0
case "${1:-}" in
--deps) deps_only=1; shift ;;
--test) run_tests=1; shift ;;
--bench) run_bench=1; shift ;;
esac
build=${1:-$top/build-web}
mkdir -p "$build"
build=$(cd "$build" && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/korvelin-web
mkdir -p "$cache"
jobs=${KORVELIN_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

# Debian's emcc finds acorn only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
command -v emcc >/dev/null || { echo "web: emcc is missing (apt-get install emscripten)" >&2; exit 2; }

log() { echo "web: $*"; }

# --- Sources -------------------------------------------------------------------
. "$top/tools/lib/debian.sh"
. "$top/tools/lib/build.sh"
download_source() {
    korv_source "$1" || { echo "web: no source of $1" >&2; exit 2; }
}

unpack() {
    rm -rf "$2"
    dpkg-source --no-check -x "$1" "$2" >/dev/null
}

# --- Libraries -----------------------------------------------------------------
build_deps() {
    local work=$1 prefix=$2
    mkdir -p "$prefix/include" "$prefix/lib"
    unpack "$zlib_dsc" "$work/zlib"
    unpack "$png_dsc" "$work/libpng"
    unpack "$archive_dsc" "$work/libarchive"

    log "building zlib"
    (cd "$work/zlib" && emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
        emmake make -j"$jobs" libz.a >/dev/null &&
        cp libz.a "$prefix/lib/" && cp zlib.h zconf.h "$prefix/include/")

    log "building libpng"
    (cd "$work/libpng" && cp scripts/pnglibconf.h.prebuilt pnglibconf.h &&
        local f objs=() &&
        for f in png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c \
                 pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c; do
            emcc -O2 -I. -I"$prefix/include" -c "$f" -o "${f%.c}.o" &
            objs+=("${f%.c}.o")
        done && wait && emar rcs "$prefix/lib/libpng16.a" "${objs[@]}" &&
        ln -sf libpng16.a "$prefix/lib/libpng.a" &&
        cp png.h pngconf.h pnglibconf.h "$prefix/include/")

    log "building libarchive (fixed configuration)"
    (cd "$work/libarchive/libarchive" && cp "$top/tools/web/libarchive_config.h" config.h &&
        local f n=0 objs=() &&
        for f in archive_*.c xxhash.c; do
            case $f in *windows*|*_darwin.c|*_freebsd.c|*_sunos.c|*_linux.c|archive_write_disk_*|archive_read_disk_*|*_program.c|filter_fork*) continue ;; esac
            emcc -O2 -DHAVE_CONFIG_H -I. -I"$prefix/include" -Wno-everything -c "$f" -o "${f%.c}.o" &
            objs+=("${f%.c}.o")
            n=$((n + 1))
            if [ $((n % jobs)) -eq 0 ]; then wait; fi
        done && wait && emar rcs "$prefix/lib/libarchive.a" "${objs[@]}" &&
        cp archive.h archive_entry.h "$prefix/include/")
}

# One build at a time fetches and builds into the cache (the test suite and
# CI may run this side by side); the others wait and then find it there.
exec 9>"$cache/lock"
flock 9
log "fetching the sources of zlib, libpng1.6 and libarchive"
zlib_dsc=$(download_source zlib)
png_dsc=$(download_source libpng1.6)
archive_dsc=$(download_source libarchive)
emver=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')
# The recipe is part of the key: a changed build step builds afresh.
cfg=$( (cat "$top/tools/web/libarchive_config.h"; declare -f build_deps) | sha1sum | cut -c1-8)
key="em$emver-$(basename "$zlib_dsc" .dsc)-$(basename "$png_dsc" .dsc)-$(basename "$archive_dsc" .dsc)-$cfg"
key=$(echo "$key" | tr ':+~' '___')
deps=$cache/deps-$key
if [ -e "$deps/done" ]; then
    log "libraries from the cache: $deps"
else
    rm -rf "$deps" "$deps.work"
    mkdir -p "$deps.work"
    build_deps "$deps.work" "$deps.tmp"
    rm -rf "$deps.work"
    touch "$deps.tmp/done"
    rm -rf "$deps"
    mv "$deps.tmp" "$deps"
    log "libraries built into $deps"
fi
flock -u 9
[ $deps_only = 1 ] && exit 0

# --- The program ---------------------------------------------------------------
# fontgen and dbm run at build time, natively; the sample database comes
# from there too, and the native program the tests compare with.
# KORVELIN_WEB_HOST names a native build that has them all already (the
# test suite's own); otherwise they are built in BUILD_DIR/host.
host=${KORVELIN_WEB_HOST:-}
if [ -z "$host" ]; then
    host=$build/host
    log "building the native tools"
    mkdir -p "$host"
    : >"$host/build.log"
    korv_logged "$host/build.log" "web: configuring the native tools" \
        cmake -S "$top" -B "$host" -DCMAKE_BUILD_TYPE=Release -DKORVELIN_TESTS=OFF \
        -DKORVELIN_WERROR="${KORVELIN_WERROR:-OFF}" || exit 1
    korv_logged "$host/build.log" "web: the native tools' build" \
        cmake --build "$host" -j"$jobs" --target fontgen sample_db korvelin catalog || exit 1
fi
for f in fontgen index.dbm kelp.dbm korvelin CMakeCache.txt; do
    [ -e "$host/$f" ] || { echo "web: the native build $host has no $f" >&2; exit 2; }
done

log "building the program with emcc"
# The console fonts the glyph tables come from: where the native build found them.
fonts=()
for v in KORVELIN_FONT8 KORVELIN_FONT16; do
    f=$(sed -n "s/^$v:FILEPATH=//p" "$host/CMakeCache.txt")
    [ -n "$f" ] && fonts+=("-D$v=$f")
done
mkdir -p "$build/wasm"
: >"$build/wasm/build.log"
korv_logged "$build/wasm/build.log" "web: configuring the program" \
    emcmake cmake -S "$top" -B "$build/wasm" -DCMAKE_BUILD_TYPE=Release "${fonts[@]}" \
    -DKORVELIN_WERROR="${KORVELIN_WERROR:-OFF}" \
    -DKORVELIN_WEB_DEPS="$deps" -DKORVELIN_HOST_TOOLS="$host" || exit 1
korv_logged "$build/wasm/build.log" "web: the program's build" cmake --build "$build/wasm" -j"$jobs" || exit 1
rm -rf "$build/site"
cp -r "$build/wasm/site" "$build/site"
log "site written to $build/site:"
ls -l "$build/site" | awk 'NR > 1 { printf "web:   %9d  %s\n", $5, $9 }'

[ $run_tests = 1 ] || [ $run_bench = 1 ] || exit 0

# The tests run on Debian's Node.js (/usr/bin/node, which tools/deps.sh
# installs), whatever other Node a machine has on its PATH; KORVELIN_NODE
# names another. Debian 12's is Node 18.
node=${KORVELIN_NODE:-$(command -v /usr/bin/node node | head -1 || true)}
[ -n "$node" ] || { echo "web: no node (apt-get install nodejs)" >&2; exit 2; }
export KORVELIN_NODE=$node
# playwright-core drives Debian's chromium; it downloads no browser of its
# own. 1.60 is the last whose engines take Node 18.
pw_version=1.60.0
pw=$cache/playwright-core-$pw_version
flock 9
if [ ! -e "$pw/node_modules/playwright-core/package.json" ]; then
    log "installing playwright-core $pw_version from npm"
    rm -rf "$pw.tmp"
    if ! npm install --prefix "$pw.tmp" --no-audit --no-fund --loglevel=error \
        "playwright-core@$pw_version" >"$cache/npm.log" 2>&1; then
        cat "$cache/npm.log" >&2
        echo "web: npm could not install playwright-core $pw_version (its output above)" >&2
        exit 2
    fi
    rm -rf "$pw"
    mv "$pw.tmp" "$pw"
fi
flock -u 9
# The Node it asks for, checked before it fails in its own words.
need=$(sed -n 's/.*"node": *">=\([0-9]*\).*/\1/p' "$pw/node_modules/playwright-core/package.json")
have=$("$node" -p 'process.versions.node.split(".")[0]')
[ -z "$need" ] || [ "$have" -ge "$need" ] ||
    { echo "web: playwright-core $pw_version needs Node $need or later; $node is Node $have" >&2; exit 2; }
log "the tests run on $node (Node $("$node" --version)) and $(command -v chromium || echo 'no chromium')"
command -v chromium >/dev/null || { echo "web: chromium is missing (apt-get install chromium)" >&2; exit 2; }
export PLAYWRIGHT_CORE=$pw/node_modules/playwright-core CHROMIUM
CHROMIUM=$(command -v chromium)

if [ $run_bench = 1 ]; then
    "$node" "$top/bench/web_page.js" "$build/site"
    exit 0
fi

log "the demo script under node against the native build"
bash "$top/tests/web/demo_node.sh" "$build/site" "$host"
log "the page in headless chromium against the native build"
bash "$top/tests/web/browser.sh" "$build/site" "$host"
