#!/bin/bash
# The window on a machine without a sound card: a beep (Backspace in an
# empty search field) is silent and leaves nothing on stderr, neither the
# sound library's complaints nor SDL's; only the scripted run's own end.
bin=$1
command -v Xvfb >/dev/null && command -v xdpyinfo >/dev/null || { echo "skipped: no Xvfb"; exit 77; }
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/xvfb.sh"
start_xvfb
cd "$work"
printf 'wait 40\nclick 80 5\nkey c\nkey Backspace\nwait 10\nkey Backspace\nwait 10\nkey Esc\nwait 5\n' >beep.script
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 KORVELIN_VIDEO=sdl KORVELIN_SCRIPT=beep.script \
    "$bin" --dir "$work" >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 2 ] || { echo "FAIL: status $status"; cat "$work/err"; exit 1; }
if [ "$(cat "$work/err")" != "script ended" ]; then
    echo "FAIL: stderr holds more than the end of the script:"; cat "$work/err"; exit 1
fi
echo "ok"
