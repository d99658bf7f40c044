#!/bin/bash
# cmake --install into a temporary prefix: every file where the program and
# the desktop look for it, and the installed program, run from an empty
# directory, finds its database and catalog, works in a directory of its
# own and dumps into the pictures directory (tests/support/installed.sh).
# Installed into the user's own data directory (~/.local), the desktop
# knows .mcif files and opens them with KORVELIN (gio, in a test home);
# staged with DESTDIR, or into another prefix, no cache of the desktop is
# written.
build=$(cd "$(dirname "$1")" && pwd)
. "$(dirname "$0")/support/installed.sh"
temp_work
prefix=$work/prefix
install_into "$prefix"
for f in bin/korvelin bin/dbm libexec/korvelin/catalog; do
    [ -x "$prefix/$f" ] || { echo "FAIL: no program $f"; exit 1; }
done
for f in share/korvelin/index.dbm share/korvelin/kelp.dbm \
    share/applications/org.korvelin.Korvelin.desktop share/metainfo/org.korvelin.Korvelin.metainfo.xml \
    share/mime/packages/korvelin.xml share/doc/korvelin/README.md share/doc/korvelin/docs/screenshots/main.png; do
    [ -s "$prefix/$f" ] || { echo "FAIL: no $f"; exit 1; }
done
# The icon in each hicolor size, of that size, with a transparent background.
for s in 16 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${s}x$s/apps/korvelin.png
    [ -s "$png" ] || { echo "FAIL: no icon $png"; exit 1; }
    size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$size" = "${s}x$s" ] || { echo "FAIL: the ${s}x$s icon is $size"; exit 1; }
    grep -q tRNS "$png" || { echo "FAIL: the ${s}x$s icon has no transparency"; exit 1; }
done
# Nothing a test or the build made gets in.
stray=$(cd "$prefix" && find . -type f | grep -vE '^\./(bin|libexec/korvelin|share/(korvelin|applications|metainfo|mime/packages|icons/hicolor|doc/korvelin|man/man1|lintian/overrides))/')
[ -z "$stray" ] || { echo "FAIL: unexpected files installed:"; echo "$stray"; exit 1; }
# The installed tree must not change when the program runs.
before=$(cd "$prefix" && find . -type f -exec md5sum {} + | sort)
check_installed "$prefix/bin" "$build" "$work" || exit 1
after=$(cd "$prefix" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || { echo "FAIL: the run changed the installed tree"; exit 1; }

# Into ~/.local of a home of the test's own, as the README says.
if command -v gio >/dev/null && command -v update-mime-database >/dev/null &&
    command -v update-desktop-database >/dev/null; then
    home=$work/user
    mkdir -p "$home"
    user_env() { env -i HOME="$home" PATH="$home/.local/bin:/usr/bin:/bin" "$@"; }
    user_env cmake --install "$build" --prefix "$home/.local" >"$work/user-install.log" 2>&1 ||
        { echo "FAIL: cmake --install --prefix ~/.local"; cat "$work/user-install.log"; exit 1; }
    echo "x" >"$work/a.mcif"
    type=$(user_env gio info -a standard::content-type "$work/a.mcif" | awk '/content-type:/{print $2}')
    [ "$type" = chemical/x-mcif ] || { echo "FAIL: gio takes a .mcif for '$type'"; cat "$work/user-install.log"; exit 1; }
    app=$(user_env gio mime chemical/x-mcif | sed -n 's/^Default application for .*: //p')
    [ "$app" = org.korvelin.Korvelin.desktop ] ||
        { echo "FAIL: gio opens a .mcif with '$app'"; user_env gio mime chemical/x-mcif; exit 1; }
    # Staged for a package into the same prefix: nothing but the files.
    stage=$work/stage
    user_env DESTDIR="$stage" cmake --install "$build" --prefix "$home/.local" >"$work/stage.log" 2>&1 ||
        { echo "FAIL: cmake --install with DESTDIR"; cat "$work/stage.log"; exit 1; }
    for f in share/mime/mime.cache share/applications/mimeinfo.cache; do
        [ ! -e "$stage$home/.local/$f" ] || { echo "FAIL: a staged install wrote $f"; exit 1; }
    done
else
    echo "no gio, update-mime-database or update-desktop-database: the desktop's caches untested"
fi
echo "ok"
