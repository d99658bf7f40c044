# Sourced by the scripts in tools/ that build: a step's output goes to a log,
# and when the step fails, what the log says of it is shown with its place.

# korv_logged LOG WHAT COMMAND...: runs COMMAND with its output appended to
# LOG; on failure shows the log's errors and warnings (or its end when it
# has none) and returns the command's status.
korv_logged() {
    local log=$1 what=$2 status=0
    shift 2
    mkdir -p "$(dirname "$log")"
    "$@" >>"$log" 2>&1 || status=$?
    [ $status = 0 ] && return 0
    if grep -qE 'error|warning' "$log"; then
        grep -E 'error|warning' "$log" | head -n 40 >&2
    else
        tail -n 40 "$log" >&2
    fi
    echo "$what failed (status $status); the whole output is in $log" >&2
    return $status
}
