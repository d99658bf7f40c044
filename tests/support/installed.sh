# Sourced by the tests of the installed files (tests/support/basics.sh
# with them).
. "$(dirname "${BASH_SOURCE[0]}")/basics.sh"

# install_into PREFIX: cmake --install of the build tree ($build) into
# PREFIX; the test fails otherwise, showing the log.
install_into() {
    cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1 ||
        { echo "FAIL: cmake --install"; cat "$work/install.log"; exit 1; }
}

# The installed program on a script, for the install and package tests:
#   check_installed BINDIR BUILD_DIR WORK
# runs BINDIR/korvelin from an empty directory with no database of its own
# and no --dir: it must find the installed database and catalog, keep its
# working files in a directory of its own (gone at the end), put its dump
# into the pictures directory (named on stderr), leave the current directory
# empty, and show what the build tree's program shows on the same script.
# Prints what is wrong and returns 1.
installed_script() { # SHOT: where the script's screenshot goes
    cat <<SCRIPT
wait 40
key Alt+S
key e
wait 5
type fe
key Enter
wait 5
key Enter
wait 5
key Enter
wait 10
shot $1
key Alt+W
key s
wait 10
key d
wait 5
key Esc
key Alt+F
key x
SCRIPT
}

check_installed() {
    local bindir=$1 build=$2 work=$3
    mkdir -p "$work/empty" "$work/home" "$work/ref" "$work/run"
    chmod 0700 "$work/run"
    installed_script "$work/texts.png" >"$work/run.script"
    installed_script "$work/ref/texts.png" >"$work/ref.script"
    # The same script in the build tree, beside its database, for the picture.
    cp "$build/index.dbm" "$build/kelp.dbm" "$work/ref/"
    (cd "$work/ref" && KORVELIN_VIDEO=headless KORVELIN_SCRIPT="$work/ref.script" \
        "$build/korvelin" >/dev/null 2>&1) || { echo "FAIL: the build tree's run failed"; return 1; }
    local status=0
    (cd "$work/empty" && env -u KORVELIN_DB -u XDG_CONFIG_HOME HOME="$work/home" \
        XDG_RUNTIME_DIR="$work/run" PATH=/usr/bin:/bin KORVELIN_VIDEO=headless \
        KORVELIN_SCRIPT="$work/run.script" "$bindir/korvelin" >"$work/out" 2>"$work/err") || status=$?
    local per_user=$work/home/Pictures/korvelin
    if [ $status -ne 0 ]; then
        echo "FAIL: the installed program ended with $status"; cat "$work/err"; return 1
    fi
    if [ -n "$(ls -A "$work/empty")" ]; then
        echo "FAIL: files left in the current directory:"; ls -A "$work/empty"; return 1
    fi
    if [ -n "$(ls -A "$work/run")" ]; then
        echo "FAIL: working files left behind:"; ls -AR "$work/run"; return 1
    fi
    grep -qF "korvelin: dumped $per_user/crys10.pcx" "$work/err" ||
        { echo "FAIL: stderr does not name the dump in $per_user:"; cat "$work/err"; return 1; }
    for f in crys10.pcx crys10.png; do
        [ -s "$per_user/$f" ] || { echo "FAIL: no $f in $per_user"; ls -A "$per_user"; return 1; }
    done
    cmp -s "$work/texts.png" "$work/ref/texts.png" ||
        { echo "FAIL: the installed program shows other texts than the build tree's"; return 1; }
    cmp -s "$per_user/crys10.pcx" "$work/ref/crys10.pcx" ||
        { echo "FAIL: the installed program's dump differs from the build tree's"; return 1; }
    return 0
}
