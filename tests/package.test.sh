#!/bin/bash
# The Debian package: cpack -G DEB builds it, its Depends name the package
# of every library the programs load, it recommends cups-client, lintian finds no error or warning
# (what it reports as information is explained in docs/packaging.md), and
# the programs extracted with dpkg-deb -x run from an empty directory as
# the installed ones do (tests/support/installed.sh).
build=$(cd "$(dirname "$1")" && pwd)
. "$(dirname "$0")/support/installed.sh"
need cpack dpkg-deb dpkg-shlibdeps
temp_work
start=$SECONDS
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { echo "FAIL: cpack"; cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/korvelin_*_*.deb 2>/dev/null)
[ -f "$deb" ] || { echo "FAIL: no korvelin_VERSION_ARCH.deb:"; find "$work/out" -name "*.deb"; exit 1; }
dpkg-deb -x "$deb" "$work/root" || { echo "FAIL: dpkg-deb -x"; exit 1; }
# Every library a program links comes from a package it depends on.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
for f in usr/bin/korvelin usr/bin/dbm usr/libexec/korvelin/catalog; do
    [ -x "$work/root/$f" ] || { echo "FAIL: the package has no $f"; exit 1; }
    for so in $(readelf -d "$work/root/$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        lib=$(ldd "$work/root/$f" | awk -v so="$so" '$1 == so {print $3}')
        [ -n "$lib" ] || { echo "FAIL: $f needs $so, which is not found"; exit 1; }
        pkg=$(dpkg -S "$(readlink -f "$lib")" 2>/dev/null | head -1 | cut -d: -f1)
        [ -n "$pkg" ] || pkg=$(dpkg -S "$lib" 2>/dev/null | head -1 | cut -d: -f1)
        [ -n "$pkg" ] || continue # a library of no package (a local build)
        grep -qxF "$pkg" <<<"$names" ||
            { echo "FAIL: $f loads $lib of $pkg, which Depends ($depends) does not name"; exit 1; }
    done
done
# The window's SDL2 is loaded when it opens, not linked: its package too.
sdl=$(ldconfig -p | awk '$1 == "libSDL2-2.0.so.0" {print $NF; exit}')
pkg=$([ -n "$sdl" ] && dpkg -S "$(readlink -f "$sdl")" 2>/dev/null | head -1 | cut -d: -f1)
[ -z "$pkg" ] || grep -qxF "$pkg" <<<"$names" ||
    { echo "FAIL: the window loads $sdl of $pkg, which Depends ($depends) does not name"; exit 1; }
# Printing needs the spooler's client, which the package recommends.
dpkg-deb -f "$deb" Recommends | grep -qw cups-client ||
    { echo "FAIL: the package does not recommend cups-client"; exit 1; }
if command -v lintian >/dev/null; then
    lintian --pedantic "$deb" >"$work/lintian" 2>&1
    if grep -E '^[EW]: ' "$work/lintian"; then echo "FAIL: lintian"; exit 1; fi
else
    echo "note: no lintian (tools/deps.sh installs it)"
fi
check_installed "$work/root/usr/bin" "$build" "$work/run" || exit 1
echo "ok: $(basename "$deb"), $(stat -c %s "$deb") bytes, in $((SECONDS - start)) s"
