#!/bin/bash
# Installs what KORVELIN needs to build, run and test on Debian 12 (as root,
# or through sudo when it is there), and what the README's commands use:
# ImageMagick's convert for the window screenshot, a window manager (openbox)
# for the full-screen test, git for the version the build names.
set -e
# The checks of the installed files and the package: the desktop entry's and
# AppStream's validators, the MIME database, the man pages' linter and man
# itself (with col, which the man page test uses), lintian.
pkgs_dist="desktop-file-utils appstream shared-mime-info mandoc man-db bsdextrautils lintian"
pkgs="build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libarchive-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev gemmi-dev tao-pegtl-dev libsqlite3-dev sqlite3 console-setup-linux
      cups-daemon cups-client xvfb xauth x11-apps x11-utils libx11-dev xdotool clang zip unzip python3
      clang-format libclang-rt-14-dev
      emscripten dpkg-dev nodejs chromium
      imagemagick openbox git"
# npm installs the web tests' browser driver; Debian's nodejs comes without
# it, another nodejs (NodeSource's) brings its own, which Debian's npm
# package would conflict with.
command -v npm >/dev/null || pkgs="$pkgs npm"
missing=""
for p in $pkgs $pkgs_dist; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing >/dev/null
