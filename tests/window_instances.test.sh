#!/bin/bash
# Ten windows at once, started where no database is: each opens its own
# compound (--entry) and keeps its working files in a directory of its own
# under XDG_RUNTIME_DIR, none refused as "Directory in use!"; each closes
# with status 0 and takes its directory with it. Two started on one shared
# --dir still take turns; a dump is named in the title bar.
bin=$1
. "$(dirname "$0")/support/xvfb.sh"
window_test --xclose --db xdotool xwininfo python3
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -m 0700 "$XDG_RUNTIME_DIR" && mkdir "$HOME" || fail "no runtime directory"
unset XDG_CONFIG_HOME KORVELIN_DB
entries=(1.0.1 0.918 1.50 0.598 1.343 1.476 1.477 0.1115 1.776 1.321)
progs=()
for i in "${!entries[@]}"; do
    "$bin" --db "$bindir" --scale 1 --entry "${entries[$i]}" >"$work/out$i" 2>"$work/err$i" &
    progs+=($!)
    pids+=($!)
done
# Each one's directory is named after its process, and holds its compound:
# its magnetic text names the entry among its search facts.
dir_of() { ls -d "$XDG_RUNTIME_DIR/korvelin-work-$1-"?????? 2>/dev/null | head -1; }
holds() { local d; d=$(dir_of "$1") && [ -s "$d/cryst.out" ] && grep -qx "entry: $2" "$d/magne.out" 2>/dev/null; }
for i in "${!progs[@]}"; do
    poll holds "${progs[$i]}" "${entries[$i]}" ||
        { cat "$work/err$i"; fail "instance $i (${entries[$i]}) has no working files of that entry of its own"; }
done
[ "$(ls "$XDG_RUNTIME_DIR" | wc -l)" = 10 ] || fail "not ten working directories: $(ls "$XDG_RUNTIME_DIR")"
wins=$(xdotool search --name KORVELIN 2>/dev/null | sort -u)
[ "$(wc -l <<<"$wins")" = 10 ] || fail "not ten windows: $wins"
for i in "${!progs[@]}"; do
    grep -q "in use" "$work/err$i" && fail "instance $i was refused: $(cat "$work/err$i")"
    kill -0 "${progs[$i]}" 2>/dev/null || fail "instance $i ended early: $(cat "$work/err$i")"
done
for w in $wins; do "$xclose" "$w"; done
for i in "${!progs[@]}"; do
    prog=${progs[$i]}
    await_exit || fail "instance $i did not end when its window closed"
    [ "$status" = 0 ] || fail "instance $i ended with $status: $(cat "$work/err$i")"
done
[ -z "$(ls -A "$XDG_RUNTIME_DIR")" ] || fail "working directories left: $(ls -A "$XDG_RUNTIME_DIR")"

# A directory shared on purpose keeps its lock: the second is turned away.
# A dump there is named in the title bar.
mkdir "$work/shared"
"$bin" --db "$bindir" --dir "$work/shared" --scale 1 --entry 1.0.1 >"$work/out" 2>"$work/err" &
prog=$!
pids+=($prog)
window_ready
first=$win
alt w; key s d
titled() { [ "$(xdotool getwindowname "$first")" = "KORVELIN - dumped crys10.pcx, crys10.png, crys10.svg" ]; }
poll titled || fail "the title bar says '$(xdotool getwindowname "$first")' after a dump"
[ -s "$work/shared/crys10.pcx" ] || fail "no crys10.pcx in the shared directory"
"$bin" --db "$bindir" --dir "$work/shared" --scale 1 >"$work/out2" 2>"$work/err2" &
second=$!
pids+=($second)
poll grep -q "is in use by another instance" "$work/err2" || fail "the second on one --dir was not refused"
kill "$second" 2>/dev/null
"$xclose" "$first"
await_exit || fail "the first did not end"
echo "ok"
