#!/bin/bash
# dbm import and dbm build on what a hostile download or a hostile local user
# gives them: absurd cells beside good files, special files and links where
# files are meant, names made to look like structure, a compound folder that
# is a link, kills at random moments, and a file of a defect on every line.
# Each case ends in bounded time, keeps the good files, writes nothing
# outside the tree and leaves a tree that builds.
bin=$1
dbm=$(cd "$(dirname "$bin")" && pwd)/dbm
[ -x "$dbm" ] || { echo "skipped: no dbm"; exit 77; }
. "$(dirname "$0")/support/basics.sh"
. "$(dirname "$0")/support/mcif.sh"
need timeout
temp_work
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
# Every run is bounded: one that hangs fails its case instead of the suite.
run() { timeout 30 "$@"; }
mcif Fe A >good.mcif

# One bad file beside a good one: the bad one alone is refused, with its
# reason, and the tree builds.
cell() { mcif "$1" A | sed "s/^_cell_$2 .*/_cell_$2 $3/"; }
cell Co angle_alpha 1e40 >huge-angle.mcif
cell Ni angle_beta -90 >negative-angle.mcif
cell Mn length_a 0 >no-length.mcif
cell Cr length_b 1e9 >huge-length.mcif
mcif V A | sed 's/^\(_cell_angle_.*\) 90$/\1 120/' >flat.mcif # three of 120: flat
run "$dbm" import huge-angle.mcif negative-angle.mcif no-length.mcif huge-length.mcif flat.mcif \
    good.mcif batch >out 2>err
[ $? = 1 ] || fail "a batch with bad files: status $?"
for r in 'huge-angle.mcif: cell angle not within 0 to 180 degrees: 1e+40' \
    'negative-angle.mcif: cell angle not within 0 to 180 degrees: -90' \
    'no-length.mcif: cell length not within 0 to 1000 A: 0' \
    'huge-length.mcif: cell length not within 0 to 1000 A: 1e+09' \
    'flat.mcif: cell angles that make no cell'; do
    grep -qF "refused $r" err || fail "not refused: $r: $(cat err)"
done
[ "$(ls batch)" = m-fe ] || fail "compounds: $(ls batch)"
run "$dbm" build batch batch-db 2>err || fail "the good file's tree does not build: $(cat err)"

# A propagation vector's label without its vector (the importer once ended
# on it, and the whole batch with it).
{
    mcif Fe A
    printf 'loop_\n_parent_propagation_vector.id\n_parent_propagation_vector.kxkykz\nk1 k2\n'
} >lone-label.mcif
run "$dbm" import lone-label.mcif good.mcif lone >out 2>err
[ $? -le 1 ] || fail "a lone vector label: status $?: $(tail -3 err)"
grep -q "^good.mcif -> " out || fail "a lone vector label sank the batch: $(cat out)"

# Special files and links: regular files only, a link named on the command
# line followed, links met in a folder not.
mkfifo fifo.mcif
ln -s /dev/zero zero.mcif
ln -s good.mcif link.mcif
mkdir loop
cp good.mcif loop/
ln -s . loop/a
ln -s . loop/b
ln -s /dev/zero loop/zero.mcif
ln -s "$work/fifo.mcif" loop/fifo.mcif
run "$dbm" import fifo.mcif zero.mcif link.mcif special >out 2>err
[ $? = 1 ] || fail "special files: status $?"
grep -q '^refused fifo.mcif: not a regular file$' err || fail "fifo: $(cat err)"
grep -q '^refused zero.mcif: not a regular file$' err || fail "/dev/zero: $(cat err)"
grep -q '^link.mcif -> special/m-fe ' out || fail "a link named is followed: $(cat out)"
run "$dbm" import loop scanned >out 2>err || fail "a folder of links: status $?: $(cat err)"
grep -q '^1 compounds written, 0 files refused$' out || fail "a folder of links: $(cat out)"
for l in a b zero.mcif fifo.mcif; do
    grep -q "^dbm import: loop/$l: a link, not followed$" err || fail "link $l: $(cat err)"
done

# dbm build on members and records that are no regular file, or too large.
run "$dbm" import good.mcif tree >/dev/null 2>&1 || fail "import of the good file"
for kind in fifo-member fifo-record zero-member big-member; do
    rm -rf t o
    cp -r tree t
    case $kind in
    fifo-member) rm t/m-fe/fe.m1 && mkfifo t/m-fe/fe.m1 ;;
    fifo-record) rm t/m-fe/record && mkfifo t/m-fe/record ;;
    zero-member) rm t/m-fe/fe.c0 && ln -s /dev/zero t/m-fe/fe.c0 ;;
    big-member) truncate -s 1G t/m-fe/fe.ref ;; # sparse
    esac
    if [ -x /usr/bin/time ]; then
        run /usr/bin/time -o mem -f %M "$dbm" build t o 2>err
    else
        run "$dbm" build t o 2>err
    fi
    rc=$?
    [ $rc = 1 ] || fail "dbm build, $kind: status $rc: $(cat err)"
    case $kind in
    big-*) grep -q 'fe.ref: larger than 4 MB' err || fail "$kind: $(cat err)" ;;
    *) grep -q 'not a regular file' err || fail "$kind: $(cat err)" ;;
    esac
    [ ! -e o/index.dbm ] || fail "$kind: a database was written"
    [ ! -s mem ] || [ "$(tail -1 mem)" -lt 102400 ] || fail "$kind: $(tail -1 mem) KB"
done

# Names are data: a file name that reads as a record line, and control
# characters, make no structure and are shown escaped.
mkdir names
cp good.mcif names/$'\nphase 9=f|T|numer 1.mcif'
cp good.mcif names/$'tab\there.mcif'
cp good.mcif names/$'esc\033x.mcif'
cp good.mcif names/$'a\nrefused X: fake.mcif'
run "$dbm" import names named >out 2>err || fail "odd names: status $?: $(cat err)"
grep -q '^names/a\\nrefused X: fake.mcif -> ' out || fail "a name not escaped: $(cat out)"
grep -q '^refused' err && fail "a refusal made by a name: $(cat err)"
grep -q '^phase 9' named/*/record && fail "a record line made by a name"
# A reason that quotes the name (the CIF parser's) is one line too: one
# row of the refusal list, one line on standard error.
mkdir badnames
printf 'data_x\nloop_\n_a\n_b\n1\n' >badnames/$'b\nrefused Y: fake.mcif'
run "$dbm" import --refused refusals.md badnames badsrc >out 2>err
[ "$(grep -c '^refused' err)" = 1 ] || fail "a reason split on standard error: $(cat -A err)"
[ "$(grep -c '^| ' refusals.md)" = 2 ] || fail "a reason split in the list: $(cat -A refusals.md)"
run "$dbm" build named named-db 2>err || fail "odd names do not build: $(cat err)"
[ "$(run "$dbm" list named-db/index.dbm | grep -c '^phase')" = 4 ] || fail "phases: $(
    "$dbm" list named-db/index.dbm)"

# A compound folder that is a link: replaced by the import, never written
# through; what it pointed at stays as it was.
run "$dbm" import good.mcif elsewhere >/dev/null 2>&1
echo 'not the importer'"'"'s' >elsewhere/m-fe/fe.m2
echo 'phase 2 = ferro | T=5 K' >>elsewhere/m-fe/record
mkdir linked
ln -s "$work/elsewhere/m-fe" linked/m-fe
before=$(cd elsewhere && find . -type f -exec md5sum {} + | sort)
run "$dbm" import good.mcif linked >out 2>err || fail "into a linked folder: $(cat err)"
[ -d linked/m-fe ] && [ ! -L linked/m-fe ] || fail "the link was not replaced: $(ls -l linked)"
[ "$(cd elsewhere && find . -type f -exec md5sum {} + | sort)" = "$before" ] ||
    fail "written through the link"
run "$dbm" build linked linked-db 2>err || fail "the linked tree does not build: $(cat err)"

# Killed at random moments, looped: a re-import into a tree that builds, and
# a build. After SIGTERM nothing of either is left; after SIGKILL the tree
# still builds, and the next import clears what the kill left.
mkdir many
for i in $(seq 40); do mcif "Fe$i" "A$i" >"many/$i.mcif"; done
run "$dbm" import many kills >/dev/null 2>&1
run "$dbm" build kills kills-db >/dev/null 2>&1 || fail "the tree to kill in does not build"
# A kill before the shell's child has become dbm would end the shell's copy
# instead (and run this test's clean-up in it).
exec_done() { # pid
    while [ "$(readlink "/proc/$1/exe" 2>/dev/null)" != "$dbm" ] && kill -0 "$1" 2>/dev/null; do :; done
}
for round in $(seq 16); do
    sig=TERM
    [ $((round % 2)) = 0 ] && sig=KILL
    "$dbm" import many kills >/dev/null 2>&1 &
    pid=$!
    exec_done $pid
    sleep "0.0$((RANDOM % 10))"
    kill -$sig $pid 2>/dev/null
    wait $pid 2>/dev/null
    run "$dbm" build kills kills-db >/dev/null 2>err ||
        fail "round $round (SIG$sig): the tree does not build: status $?: $(head -3 err)"
    # After a KILL, the next whole import clears what it left.
    [ $sig = KILL ] && run "$dbm" import many kills >/dev/null 2>&1
    left=$(ls -A kills | grep -v '^m-')
    [ -z "$left" ] || fail "round $round (SIG$sig): left in the tree: $left"
    "$dbm" build kills kills-db >/dev/null 2>&1 &
    pid=$!
    exec_done $pid
    sleep "0.00$((RANDOM % 10))"
    kill -TERM $pid 2>/dev/null
    wait $pid 2>/dev/null
    left=$(ls -A kills-db | grep -v -e '^index.dbm$' -e '^kelp.dbm$' -e '^korvelin.sqlite$')
    [ -z "$left" ] || fail "round $round: a killed build left $left"
done

# A file of a defect on every line (964 KB, 480 000 lines of byte 0x01):
# a few warnings and a count, in bounded memory.
{
    mcif Fe A
    head -c 480000 /dev/zero | tr '\0' '\001' | sed 's/./&\n/g'
} >defects.mcif
if [ -x /usr/bin/time ]; then
    run /usr/bin/time -o mem -f %M "$dbm" import defects.mcif defects >out 2>err
else
    run "$dbm" import defects.mcif defects >out 2>err
fi
[ "$(grep -c '^warning' err)" -le 21 ] || fail "$(grep -c '^warning' err) warnings"
grep -q '^warning: defects.mcif: [0-9]* more defects mended$' err || fail "no count: $(tail -3 err)"
[ ! -s mem ] || [ "$(tail -1 mem)" -lt 102400 ] || fail "the defects took $(tail -1 mem) KB"

# The program on the same files: a FIFO is refused at once beside a good
# file, which opens; the file of defects, also under a path near the
# system's limit and a name of 250 characters, opens in bounded memory;
# nothing is left in the temporary directory.
mkdir home tmp
deep=$work
for i in $(seq 14); do deep=$deep/$(printf "d$((i % 10))%.0s" $(seq 120)); done
mkdir -p "$deep"
long=$deep/$(printf 'n: %.0s' $(seq 82)).mcif
cp defects.mcif "$long"
printf 'wait 40\n' >start.script
korvelin() {
    env KORVELIN_VIDEO=headless KORVELIN_SCRIPT="$work/start.script" HOME="$work/home" \
        XDG_DATA_HOME= KORVELIN_DB= TMPDIR="$work/tmp" timeout 30 "$@"
}
if [ -x /usr/bin/time ]; then
    korvelin /usr/bin/time -o mem -f %M "$bin" fifo.mcif defects.mcif "$long" good.mcif >out 2>err
else
    korvelin "$bin" fifo.mcif defects.mcif "$long" good.mcif >out 2>err
fi
[ $? = 2 ] || fail "the program on a FIFO: status $? (the script runs out: 2): $(cat err)"
grep -q "^korvelin: refused $work/fifo.mcif: not a regular file$" err || fail "fifo: $(cat err)"
[ "$(grep -c refused err)" = 1 ] || fail "refusals: $(cat err)"
[ ! -s mem ] || [ "$(tail -1 mem)" -lt 102400 ] || fail "the program took $(tail -1 mem) KB"
[ -z "$(ls -A tmp)" ] || fail "left in the temporary directory: $(ls -A tmp)"

# The program killed (SIGKILL: nothing of it runs on) at random moments of
# its import of 40 files, looped: what a kill leaves is a tree that builds,
# once the importer has died with the program (the directory's lock free).
# Each start removes what the kills before left, and may itself be killed
# while it does; the last start leaves nothing.
need flock
for round in $(seq 8); do
    before=$(ls tmp)
    env KORVELIN_VIDEO=headless KORVELIN_SCRIPT="$work/start.script" HOME="$work/home" \
        XDG_DATA_HOME= KORVELIN_DB= TMPDIR="$work/tmp" "$bin" many >/dev/null 2>&1 &
    pid=$!
    while [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$bin" ] && kill -0 $pid 2>/dev/null; do :; done
    sleep "0.$((RANDOM % 5))$((RANDOM % 10))"
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    for d in $(ls tmp); do
        echo "$before" | grep -qx "$d" && continue
        [ ! -e "tmp/$d/lock" ] || run flock -w 10 "tmp/$d/lock" true ||
            fail "round $round: the importer outlived the program"
        [ ! -d "tmp/$d/src" ] || run "$dbm" build "tmp/$d/src" "$work/killed-db" >/dev/null 2>err ||
            fail "round $round: the tree a kill left does not build: $(head -3 err)"
        rm -rf "$work/killed-db"
    done
done
# A start killed while it removes what a kill left (a leftover of 20 000
# files takes it a while): the lock is the last to go, so the next start
# finishes the removal.
mkdir -m 700 tmp/korvelin-Kill3d tmp/korvelin-Kill3d/src
(cd tmp/korvelin-Kill3d/src && seq 20000 | xargs touch)
: >tmp/korvelin-Kill3d/lock
env KORVELIN_VIDEO=headless KORVELIN_SCRIPT="$work/start.script" HOME="$work/home" \
    XDG_DATA_HOME= KORVELIN_DB= TMPDIR="$work/tmp" "$bin" >/dev/null 2>&1 &
pid=$!
while [ -e tmp/korvelin-Kill3d/src/20000 ] && kill -0 $pid 2>/dev/null; do :; done
kill -KILL $pid 2>/dev/null
wait $pid 2>/dev/null
[ -e tmp/korvelin-Kill3d/src ] && fail "the tree being removed is still there as a tree"
[ ! -d tmp/korvelin-Kill3d ] || [ -e tmp/korvelin-Kill3d/lock ] ||
    fail "a start killed while removing took the lock first: $(ls tmp/korvelin-Kill3d | head -3)"
# What a kill leaves between making a directory and locking it (empty, or
# with the lock still under its temporary name), or between removing its
# lock and the directory itself (empty): the next start removes it at
# once, as the loop above may leave it whenever a kill lands there.
mkdir -m 700 tmp/korvelin-Made00 tmp/korvelin-Lock00
: >tmp/korvelin-Lock00/.lock-Abc123
korvelin "$bin" >/dev/null 2>err
[ -z "$(ls -A tmp)" ] || fail "left in the temporary directory after a start: $(ls -A tmp)"
echo ok
