#!/bin/bash
# CTest counts a test as skipped when gtest's SKIPPED line is in its output,
# whatever its status: a suite whose set-up fails must end with a failure and
# without that line, while a test that skips itself still shows it. Checked
# on tests/support/outcomes.cpp.
#
#   tests/gtest_outcomes.test.sh BUILD_DIR/korvelin
exe=$(cd "$(dirname "$1")" && pwd)/tests/gtest_outcomes
fail=0
# filter, expected status (0, or 1 for any failure), whether SKIPPED is shown
while read -r filter want skipped; do
    out=$("$exe" --gtest_filter="$filter" 2>&1)
    rc=$?
    [ $rc = 0 ] || rc=1
    if grep -qF '[  SKIPPED ]' <<<"$out"; then got=yes; else got=no; fi
    if [ $rc != "$want" ] || [ $got != "$skipped" ]; then
        echo "FAIL: $filter: status $rc, SKIPPED shown: $got (expected $want, $skipped)"
        echo "$out"
        fail=1
    fi
done <<'CASES'
SetUpFails.* 1 no
Outcomes.Skipped 0 yes
Outcomes.Passed 0 no
CASES
exit $fail
