# Sourced by the web build's node tests. native_and_web NAME DIR SCRIPT [ARGS...]
# runs SCRIPT headless with the native program in DIR/native and
# with the web build under node in DIR/web (both prepared by the caller),
# each with ARGS, and compares every screenshot and working file the native
# run wrote. A difference, or a native run that opened no phase, is named
# and sets fail=1. Needs top, site, native and KORVELIN_NODE set.
native_and_web() {
    local name=$1 dir=$2 script=$3 f
    shift 3
    (cd "$dir/native" && KORVELIN_VIDEO=headless KORVELIN_SCRIPT=$script "$native/korvelin" "$@" >/dev/null 2>&1)
    (cd "$dir/web" && KORVELIN_VIDEO=headless KORVELIN_SCRIPT=$script "$KORVELIN_NODE" "$top/platform/web/run-node.js" "$site" "$@" >/dev/null 2>&1)
    [ -s "$dir/native/magne.out" ] || { echo "FAIL: $name: the native run opened no phase"; fail=1; }
    for f in $(cd "$dir/native" && ls -- *.png cryst.out magne.out refer.out import.out 2>/dev/null); do
        cmp -s "$dir/native/$f" "$dir/web/$f" ||
            { echo "FAIL: $name: $f differs (or is missing) in the web build's run"; fail=1; }
    done
}
