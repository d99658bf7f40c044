#!/bin/bash
# Installs from Debian 12's packages what KORVELIN needs (as root, or
# through sudo when it is there), a line for each stage.
#
#   tools/deps.sh --run    what building and running the program needs
#                          (tools/start.sh)
#   tools/deps.sh          that, and what the tests, the checks, the fuzz
#                          targets and the web build need (tools/test.sh, CI)
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/lib/debian.sh"
# The compiler and CMake, the libraries, the console fonts the glyph tables
# are made from, git for the version the build names.
run="build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libarchive-dev
     gemmi-dev tao-pegtl-dev libsymspg-dev libsqlite3-dev console-setup-linux git"
# The tests: GoogleTest and Google Benchmark, the sqlite3 command, a CUPS
# spooler the print test runs as its own process (cups-daemon), an X server with xdotool
# and a window manager (openbox) for the window tests, ImageMagick's convert
# for the window screenshot, python3 for scripted checks; clang with its
# sanitizer runtime and clang-format for the fuzz targets and the checks;
# Debian's Emscripten, Node.js and Chromium for the web build and its tests,
# and tcl, with which the web build generates SQLite's single-file source.
# The checks of the installed files and the package: the desktop entry's and
# AppStream's validators, the MIME database, the man pages' linter and man
# itself (with col, which the man page test uses), lintian.
# Without what these packages only recommend (printer discovery, systemd,
# desktop services), but with the few recommended things the tests use: the
# X server's fonts, a font for the browser, the certificates npm's downloads
# are checked with.
tests="libgtest-dev libgmock-dev googletest libbenchmark-dev sqlite3
       xvfb xauth xfonts-base x11-apps x11-utils libx11-dev xdotool openbox imagemagick zip unzip python3
       clang clang-format libclang-rt-14-dev
       emscripten dpkg-dev tcl nodejs chromium fonts-liberation ca-certificates
       desktop-file-utils appstream shared-mime-info mandoc man-db bsdextrautils lintian
       cups-daemon cups-client python3-xlib librsvg2-bin"
# npm installs the web tests' browser driver; Debian's nodejs comes without
# it, another nodejs (NodeSource's) brings its own, which Debian's npm
# package would conflict with.
command -v npm >/dev/null || tests="$tests npm"

# shellcheck disable=SC2086
korv_install "building and running" --no-recommends $run
[ "${1:-}" = --run ] && exit 0
# shellcheck disable=SC2086
korv_install "the tests" --no-recommends $tests
