#!/bin/bash
# The window on a machine without a sound card: a beep (Backspace in an
# empty search field) is silent and leaves nothing on stderr, neither the
# sound library's complaints nor SDL's; only the scripted run's own end.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test xdpyinfo
printf 'wait 40\nclick 80 5\nkey c\nkey Backspace\nwait 10\nkey Backspace\nwait 10\nkey Esc\nwait 5\n' >beep.script
KORVELIN_SCRIPT=beep.script "$bin" --dir "$work" >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 2 ] || fail "status $status"
[ "$(cat "$work/err")" = "script ended" ] || fail "stderr holds more than the end of the script:"
echo "ok"
