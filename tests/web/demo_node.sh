#!/bin/bash
# The demo script on the web build under node gives the native program's
# screenshots and PCX dumps, byte for byte and with the same file modes (the
# web build sets the usual umask), the same standard output (nothing about
# too little memory: the free memory is the wasm heap's) and exit status;
# and in both, SIGTERM ends a headless run that has no script.
#
#   tests/web/demo_node.sh SITE_DIR NATIVE_BUILD_DIR
set -u
# Debian's Node.js (tools/deps.sh installs it) before another on the PATH.
: "${KORVELIN_NODE:=$(command -v /usr/bin/node node | head -1 || true)}"
top=$(cd "$(dirname "$0")/../.." && pwd)
site=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/native" "$work/web"
for d in native web; do cp "$native/index.dbm" "$native/kelp.dbm" "$work/$d/"; done
export KORVELIN_VIDEO=headless KORVELIN_SCRIPT=$top/tools/demo.script
(cd "$work/native" && "$native/korvelin" >stdout 2>stderr)
native_status=$?
(cd "$work/web" && "$KORVELIN_NODE" "$top/platform/web/run-node.js" "$site" >stdout 2>stderr)
web_status=$?
fail=0
if [ $native_status != $web_status ]; then
    echo "FAIL: exit status: native $native_status, web $web_status"
    cat "$work/web/stderr"
    fail=1
fi
shots=$(cd "$work/native" && ls *.png *.pcx 2>/dev/null)
if [ -z "$shots" ]; then
    echo "FAIL: the native run wrote no screenshot"
    fail=1
fi
for f in $shots; do
    if ! cmp -s "$work/native/$f" "$work/web/$f"; then
        echo "FAIL: $f differs (or is missing) in the web build's run"
        fail=1
    fi
done
# Every file either run left (working files, extracted members, pictures).
for f in $(cd "$work/native" && ls); do
    [ -e "$work/web/$f" ] || continue
    native_mode=$(stat -c %a "$work/native/$f") web_mode=$(stat -c %a "$work/web/$f")
    if [ "$native_mode" != "$web_mode" ]; then
        echo "FAIL: $f has mode $web_mode in the web run, $native_mode in the native one"
        fail=1
    fi
done
if ! cmp -s "$work/native/stdout" "$work/web/stdout"; then
    echo "FAIL: the standard output differs:"
    diff "$work/native/stdout" "$work/web/stdout" | head -5
    fail=1
fi
extra=$(cd "$work/web" && ls *.png *.pcx 2>/dev/null | grep -vxF "$shots")
if [ -n "$extra" ]; then
    echo "FAIL: the web run wrote files the native one did not: $extra"
    fail=1
fi
# Headless without a script the program waits for input that never comes:
# SIGTERM ends either build's wait (what would not end is killed 10 s later).
unset KORVELIN_SCRIPT
mkdir "$work/idle"
cp "$native/index.dbm" "$native/kelp.dbm" "$work/idle/"
for run in "$native/korvelin" "$KORVELIN_NODE $top/platform/web/run-node.js $site"; do
    # shellcheck disable=SC2086 # the node run is a command and its arguments
    (cd "$work/idle" && timeout --preserve-status -k 10 -s TERM 3 $run >/dev/null 2>&1)
    idle_status=$?
    if [ $idle_status != 143 ]; then
        echo "FAIL: SIGTERM did not end a headless run without a script ($run): status $idle_status"
        fail=1
    fi
done
[ $fail = 0 ] && echo "demo_node: $(echo "$shots" | wc -w) screenshots and dumps identical, status $web_status"
exit $fail
