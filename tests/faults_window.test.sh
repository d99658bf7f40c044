#!/bin/bash
# The window closed in the middle of a dialog, once a compound was
# extracted: the program ends through its exit handler (status 0) and the
# working files are deleted.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --xclose --run xwd xdotool xdpyinfo python3

for dialog in browse element help; do
    rm -f cryst.out magne.out refer.out
    "$bin" >"$work/out" 2>"$work/err" &
    prog=$!
    window_ready
    search_fe
    case $dialog in
        browse) alt s; key b ;;           # a list dialog
        element) alt s; key e ;;          # the input dialog
        help) alt h; key i ;;             # the help box
    esac
    "$xclose" "$win"
    await_exit || fail "closing the window in the $dialog dialog did not end the program"
    [ $status -eq 0 ] || fail "exit status $status after closing the window in the $dialog dialog"
    no_working_files "after closing the window in the $dialog dialog"
    echo "$dialog: closed, status 0, working files deleted"
done
echo ok
