#!/bin/bash
# dbm import as a user runs it on a whole download: folders of files, output
# folders that do not exist yet, a progress bar on a terminal, a summary by
# reason, a clean tree after Ctrl-C, SIGTERM or SIGHUP, and hostile sizes
# refused early with their reason.
bin=$1
dbm=$(dirname "$bin")/dbm
[ -x "$dbm" ] || { echo "skipped: no dbm"; exit 77; }
. "$(dirname "$0")/support/basics.sh"
. "$(dirname "$0")/support/mcif.sh"
temp_work
fail() { echo "FAIL: $*"; exit 1; }

# The usage names every subcommand.
"$dbm" >"$work/usage" 2>&1
for sub in build check list import; do
    grep -q "dbm $sub" "$work/usage" || fail "usage without $sub: $(cat "$work/usage")"
done

# A folder with a subfolder; the source and output folders do not exist.
mkdir -p "$work/dl/sub"
mcif Fe A >"$work/dl/1.1_Fe.mcif"
mcif Fe B >"$work/dl/sub/1.2_Fe.mcif"
echo "data_broken" >"$work/dl/sub/1.3_X.mcif"
echo "not a structure" >"$work/dl/README.txt"
(cd "$work" && "$dbm" import dl new/deep/src >out 2>err)
[ $? = 1 ] || fail "import of a folder with a bad file: status $?"
grep -q '^| imported | 2 | *66.7 % |$' "$work/out" || fail "summary: $(cat "$work/out")"
grep -q '^| refused: cell constants missing | 1 |' "$work/out" || fail "summary: $(cat "$work/out")"
[ "$(ls "$work/new/deep/src" | wc -l)" = 2 ] || fail "compounds: $(ls -a "$work/new/deep/src")"
(cd "$work" && "$dbm" build new/deep/src db/x/here) || fail "build into a new folder"
[ -s "$work/db/x/here/index.dbm" ] && [ -s "$work/db/x/here/kelp.dbm" ] || fail "no database"

# On a terminal: a bar with the count and the file at hand.
script -qec "cd '$work' && '$dbm' import dl tty-src" /dev/null >"$work/tty" 2>&1
grep -q '\[#*\.*\] 3/3 1.3_X.mcif' "$work/tty" || fail "no progress bar: $(cat -v "$work/tty" | head -5)"
grep -q '\[' "$work/out" && fail "progress bar without a terminal"

# Killed while it writes the compound's read-back check (the process signals
# itself at its first write there, as a kill at that moment would): the check
# folder goes, and what an earlier killed run left is removed by the next.
inject=$(dirname "$bin")/tests/faultinject.so
[ -f "$inject" ] || fail "no $inject"
mkdir -p "$work/src/.import-check" "$work/src/.import-check-abc123"
touch "$work/src/.import-check/fe.c0" "$work/src/.import-check-abc123/record"
for sig in INT TERM HUP; do
    { (cd "$work" && LD_PRELOAD=$inject KORV_FAULT_PATH=.import-check KORV_FAULT_SIGNAL=$(kill -l $sig) \
        ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
        exec "$dbm" import dl/1.1_Fe.mcif src >/dev/null 2>&1)
      rc=$?; } 2>/dev/null
    [ $rc -gt 128 ] || fail "SIG$sig: status $rc"
    left=$(ls -A "$work/src")
    [ -z "$left" ] || fail "after SIG$sig: $left"
done

# Hostile sizes: an author name of 900 KB is wrapped (in linear time) into
# lines of a text pane; a file over 1 MB and one of 50 000 sites are refused
# before any work, saying why.
mkdir -p "$work/hostile"
mcif Fe "$(head -c 900000 /dev/zero | tr '\0' 'a')" >"$work/hostile/long.mcif"
mcif Fe "$(head -c 1100000 /dev/zero | tr '\0' 'a')" >"$work/hostile/huge.mcif"
{
    mcif Fe A | head -n 12
    printf 'loop_\n_space_group_symop_magn_operation.id\n_space_group_symop_magn_operation.xyz\n'
    printf '1 x,y,z,+1\nloop_\n_atom_site_label\n_atom_site_type_symbol\n'
    printf '_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n'
    seq 50000 | sed 's/.*/Fe& Fe 0 0 0/'
} >"$work/hostile/sites.mcif"
(cd "$work" && "$dbm" import --refused refused.md hostile hsrc >hout 2>herr)
grep -q '| huge.mcif | larger than 1024 KB, no magnetic structure file is |' "$work/refused.md" ||
    fail "huge: $(cat "$work/refused.md")"
grep -q '| sites.mcif | 50000 sites, more than the [0-9]* kinds of atom the viewers tell apart |' "$work/refused.md" ||
    fail "sites: $(cat "$work/refused.md")"
ref=$(find "$work/hsrc" -name '*.ref')
[ -n "$ref" ] || fail "long author not imported: $(cat "$work/herr" | head -3)"
awk 'length > 38 { bad = 1 } END { exit bad }' "$ref" || fail "a line over 38 characters"
[ "$(grep -c aaaa "$ref")" -ge 23000 ] || fail "author name not kept whole"
echo ok
