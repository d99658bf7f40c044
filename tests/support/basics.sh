# Sourced by the shell tests: the start most of them share.

# need TOOL...: ends the test as skipped (77), naming the first tool that is
# not installed. Each one the tests use comes with tools/deps.sh.
need() {
    local t
    for t; do
        command -v "$t" >/dev/null || { echo "skipped: no $t (tools/deps.sh installs it)"; exit 77; }
    done
}

# temp_work: a new temporary directory $work, removed when the test ends,
# once the program ($prog, when set) and every process in pids have been
# ended. The program gets KILL: one whose signal handling is broken must not
# outlive its test.
temp_work() {
    work=$(mktemp -d) || { echo "FAIL: no temporary directory"; exit 1; }
    pids=()
    trap end_test EXIT
}
end_test() {
    [ -n "${prog:-}" ] && kill -9 $prog 2>/dev/null
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}
