#!/bin/bash
# The README's recipes, as written, in a fresh clone of the source tree, in
# the README's order: its first command (tools/start.sh; with no display it
# runs the demo headless), the demo script by hand, the manual from the
# checkout, the window under Xvfb
# with its screenshot, tools/screenshots.sh, installing for oneself and the
# Debian package. Each command run is first looked up in the README, letter
# for letter. Not run: the test command (it would run this test), the
# package's apt-get install (it would change this machine: apt-get
# --simulate checks that it would install) and the web page's recipes
# (tools/web.sh --test builds and tests them in CI).
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/tests/support/basics.sh"
need git
temp_work
clone=$work/clone
git clone -q "$src" "$clone" 2>"$work/clone.log" || { echo "skipped: cannot clone $src"; cat "$work/clone.log"; exit 77; }
readme=$clone/README.md
# The README holds this line as a command: indented, maybe with a comment,
# or quoted in the text.
in_readme() {
    grep -qE "^    $(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1")( +#.*)?\$" "$readme" ||
        grep -qF "\`$1\`" "$readme" || { echo "FAIL: the README has no command: $1"; exit 1; }
}
# Runs a README command in the clone's top directory, as a user would.
recipe() {
    in_readme "$1"
    echo "\$ $1" >>"$work/log"
    local t0=$SECONDS status=0
    (cd "$clone" && env -u DISPLAY -u WAYLAND_DISPLAY -u KORVELIN_VIDEO -u KORVELIN_SCRIPT \
        -u KORVELIN_DB -u KORVELIN_BUILD_DIR -u KORVELIN_CMAKE_ARGS -u KORVELIN_BUILD_TARGETS \
        HOME="$work/home" XDG_DATA_HOME= bash -c "$1") >>"$work/log" 2>&1 || status=$?
    echo "$1: $((SECONDS - t0)) s"
    return $status
}
fail() { echo "FAIL: $*"; tail -n 30 "$work/log"; exit 1; }
mkdir -p "$work/home"

# The first command: without a display, the demo, with its screenshots.
top=$(sed -n '3p' "$readme" | sed -E 's/^    //; s/ +#.*//')
[ "$top" = "bash tools/start.sh" ] || fail "the README's first command is '$top'"
[ "$(grep -cE '^    bash tools/' <(sed -n '1,6p' "$readme"))" = 2 ] || fail "the README's top has not two set-up commands"
recipe "bash tools/start.sh" || fail "tools/start.sh"
grep -q "No display found" "$work/log" || fail "tools/start.sh did not say it runs the demo"
ls "$clone"/build/session/demo-*.png >/dev/null 2>&1 || fail "no demo screenshots in build/session"
[ -z "$(find "$clone/build/tests" -maxdepth 1 -type f -executable -name 'test_*' 2>/dev/null)" ] ||
    fail "tools/start.sh built the tests"

# The demo by hand (Scripts).
recipe "mkdir -p build/demo && cp build/index.dbm build/kelp.dbm build/demo/" || fail "the demo's set-up"
recipe "cd build/demo && KORVELIN_VIDEO=headless KORVELIN_SCRIPT=../../tools/demo.script ../korvelin" ||
    fail "the demo script"
[ -s "$clone/build/demo/demo-10-help-2.png" ] && [ -s "$clone/build/demo/crys10.pcx" ] || fail "the demo's files"

# The manual, read from the checkout as the first five minutes say.
recipe "man ./dist/man/korvelin.1" || fail "man ./dist/man/korvelin.1"
grep -q "Alt+Enter" "$work/log" || fail "man ./dist/man/korvelin.1 did not show the manual"

# The window under Xvfb: the README's server on a display of its own.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xwd >/dev/null; then
    in_readme "Xvfb :99 -noreset -screen 0 1600x1200x24 &"
    . "$src/tests/support/xvfb.sh"
    start_xvfb
    in_readme "DISPLAY=:99 build/korvelin"
    (cd "$clone" && exec env HOME="$work/home" build/korvelin) >"$work/window.log" 2>&1 &
    pids+=($!)
    wait_for_window || fail "no window (DISPLAY=:99 build/korvelin): $(cat "$work/window.log")"
    shot="DISPLAY=:99 xwd -root -silent | convert xwd:- shot.png"
    in_readme "$shot"
    (cd "$clone" && bash -c "${shot//:99/$DISPLAY}") >>"$work/log" 2>&1 || fail "the screenshot"
    [ "$(head -c 4 "$clone/shot.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "shot.png is no PNG"
    kill "${pids[-1]}" 2>/dev/null
else
    echo "note: no Xvfb, xdotool or xwd: the window recipe is not run"
fi

# The pictures of the README, remade; every picture it shows is there.
recipe "bash tools/screenshots.sh" || fail "tools/screenshots.sh"
for pic in $(grep -oE '!\[[^]]*\]\([^)]+\)' "$readme" | sed -E 's/.*\((.*)\)/\1/'); do
    [ -s "$clone/$pic" ] || fail "the README shows $pic, which is not there"
done

# Installing for oneself, then the package.
recipe "cmake --build build --target dist" || fail "the dist target"
recipe "cmake --install build --prefix ~/.local" || fail "cmake --install"
"$work/home/.local/bin/korvelin" --version >/dev/null || fail "the installed korvelin --version"
[ -x "$work/home/.local/libexec/korvelin/catalog" ] || fail "no installed catalog"
if command -v cpack >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
    recipe "(cd build && cpack -G DEB)" || fail "cpack"
    deb=$(grep -oE 'build/korvelin_[^ ]+\.deb' "$readme" | head -1)
    [ -s "$clone/$deb" ] || fail "the README names $deb, which cpack did not write"
    in_readme "apt-get install ./$deb"
    if [ "$(id -u)" = 0 ]; then
        (cd "$clone" && apt-get install --simulate "./$deb") >>"$work/log" 2>&1 ||
            fail "apt-get would not install $deb"
    fi
fi
echo "ok"
