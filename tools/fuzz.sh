#!/bin/bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer on every library), makes their seed corpora from
# the sample data and the test fixtures, and runs the targets side by side,
# one a core: with fewer cores than targets they take turns, so that each
# still fuzzes for its whole time on a core of its own.
#
#   tools/fuzz.sh [SECONDS] [BUILD_DIR]    default: 30 s each, build-fuzz
#
# Environment: FUZZ_TARGETS (names, default all), FUZZ_FORK (processes per
# target, default 1), FUZZ_JOBS (targets at a time, default the cores
# divided by FUZZ_FORK), FUZZ_KEEP_GOING=1 to go on after a finding (the
# fuzzer's fork mode), FUZZ_BUILD=0 to use the build as it is,
# KORVELIN_WERROR=ON to fail the build on a compiler warning (CI).
# Exit status 0 when no target found anything; the crashing inputs stay in
# BUILD_DIR/fuzz/findings/. The corpora grow in BUILD_DIR/fuzz/corpus/.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-30}
build=${2:-$top/build-fuzz}
all="fuzz_index fuzz_cryst fuzz_magn fuzz_pcx fuzz_script fuzz_catalog fuzz_mcif fuzz_open fuzz_text fuzz_btn fuzz_phasedb"
targets=${FUZZ_TARGETS:-$all}
fork=${FUZZ_FORK:-1}

command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed" >&2; exit 2; }

. "$top/tools/lib/build.sh"

if [ "${FUZZ_BUILD:-1}" != 0 ]; then
    flags=-fsanitize=fuzzer-no-link
    mkdir -p "$build"
    : >"$build/build.log"
    korv_logged "$build/build.log" "fuzz: configuring" \
        env CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DKORVELIN_FUZZ=ON -DKORVELIN_SANITIZE=ON \
        -DKORVELIN_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKORVELIN_WERROR="${KORVELIN_WERROR:-OFF}" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" || exit 2
    # shellcheck disable=SC2086
    korv_logged "$build/build.log" "fuzz: the build" \
        cmake --build "$build" -j"$(nproc)" --target sample_db $targets || exit 2
fi

f=$build/fuzz
seeds=$f/seeds
rm -rf "$seeds"
mkdir -p "$seeds" "$f/corpus" "$f/findings" "$f/logs"
# Each fuzzing process works in a directory of its own under this run's,
# which goes with the run (and so do those an older run left).
# In memory where there is some: the readers' files are written and synced
# a few times an input.
rm -rf "$f"/korv-fuzz-*
scratch=$f
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d "$scratch/korv-fuzz-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'kill "${pids[@]}" 2>/dev/null; exit 130' INT TERM HUP

# --- Seeds -------------------------------------------------------------------
mkdir -p "$seeds"/{fuzz_index,fuzz_cryst,fuzz_magn,fuzz_pcx,fuzz_script,fuzz_catalog,fuzz_mcif,fuzz_open,fuzz_text,fuzz_btn,fuzz_phasedb}
# The SQLite database: whole with a question of each kind, and cut short.
for q in 136.499 "1/2 0 0" 300- 1.31 Mn; do
    { printf '%s\n' "$q"; cat "$build/korvelin.sqlite"; } > "$seeds/fuzz_phasedb/$(echo "$q" | tr -c 'a-zA-Z0-9.\n' _)"
done
{ printf 'Fe\n'; head -c 20000 "$build/korvelin.sqlite"; } > "$seeds/fuzz_phasedb/cut"
n=0
for q in fe Mn "F m" antiferro ferri o; do
    n=$((n + 1))
    { printf '%s\n' "$q"; cat "$build/index.dbm"; } > "$seeds/fuzz_index/db$n"
done
{ printf 'ni\n'; head -c 1000 "$build/index.dbm"; } > "$seeds/fuzz_index/cut"
{ printf 'mn\n'; head -c $((537 * 8)) "$build/index.dbm"; } > "$seeds/fuzz_index/eight"
# The archive the extraction reads: the members of the index's first eight
# compounds (a small archive keeps the target fast), one name in capitals.
python3 - "$build/index.dbm" "$build/kelp.dbm" "$f/index-kelp.dbm" <<'PY'
import sys, zipfile
idx = open(sys.argv[1], 'rb').read()
cifs = {idx[i:i + 10].split(b'\0')[0].decode() for i in range(0, min(len(idx), 537 * 8), 537)}
with zipfile.ZipFile(sys.argv[2]) as src, zipfile.ZipFile(sys.argv[3], 'w', zipfile.ZIP_DEFLATED) as out:
    for n in src.namelist():
        if n.rsplit('.', 1)[0] in cifs:
            out.writestr(n.upper() if n.endswith('.ref') else n, src.read(n))
PY

# The temperature of phase K of a compound folder's record.
phase_temp() { sed -n "s/^phase $2 *= *[^|]*| *//p" "$1/record" | sed 's/ *$//'; }
for d in "$top"/data/*/; do
    cif=$(sed -n 's/^cif *= *//p' "$d/record")
    t=$(phase_temp "$d" 1)
    { printf '%s\n' "$t"; cat "$d/$cif.c0"; } > "$seeds/fuzz_cryst/$cif"
    for m in "$d/$cif".m[1-9]; do
        k=${m##*.m}
        t=$(phase_temp "$d" "$k")
        { printf '%s\n' "$t"; cat "$d/$cif.c0"; printf '\0'; cat "$m"; printf '\0'; printf 'abcdefgh'; } \
            > "$seeds/fuzz_magn/$cif-$k"
    done
done
for c in "$top"/tests/fixtures/views/*.c0; do
    b=$(basename "$c" .c0)
    { printf 'T<67\n'; cat "$c"; } > "$seeds/fuzz_cryst/fx-$b"
    [ -f "${c%.c0}.m1" ] && { printf 'T<67\n'; cat "$c"; printf '\0'; cat "${c%.c0}.m1"; } > "$seeds/fuzz_magn/fx-$b"
done

# Pane texts: the compounds' own files, one with Greek escapes, DOS line
# ends, a ^Z and long lines; the first line picks the pane and the scrolls.
for d in "$top"/data/*/; do
    for t in "$d"*.ref "$d"*.c0; do
        [ -f "$t" ] && { printf 'ddddudd\n'; cat "$t"; } > "$seeds/fuzz_text/$(basename "$t")"
    done
done
{ printf '1dduu\n'; printf 'a \\a\\b\\g\\m\\V\\q\\F\\\r\n%0300d\n\032after\n' 0; } > "$seeds/fuzz_text/greek"
# Button pictures: a whole 20 x 20 block, a short one, a bad header.
python3 - "$seeds/fuzz_btn" <<'PY'
import sys
out = sys.argv[1]
px = bytes(((y * 10 + x) * 37) & 0xFF for y in range(20) for x in range(10))
block = bytes([19, 0, 19, 0, 4, 0]) + px + bytes(40)
open(out + '/whole', 'wb').write(block)
open(out + '/short', 'wb').write(block[:120])
open(out + '/wide', 'wb').write(bytes([39, 0, 19, 0, 4, 0]) + px + bytes(40))
PY

cp "$top"/tools/*.script "$seeds/fuzz_script/" 2>/dev/null
printf 'wait 3\nkey Alt+S\nkey e\ntype fe\nkey Enter\nmove 100 200\nclick 639 479\npress\nrelease\nalt down\nkey x\nalt up\nctrl down\nctrl up\nkey F10\nkey  \nshot a.png\n' \
    > "$seeds/fuzz_script/all"

cp "$build/kelp.dbm" "$seeds/fuzz_catalog/kelp"
printf 'PK\005\006\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' > "$seeds/fuzz_catalog/empty"

python3 - "$seeds/fuzz_pcx" <<'PY'
import struct, sys
out = sys.argv[1]
def rle(row):
    b = bytearray(); i = 0
    while i < len(row):
        j = i
        while j < len(row) and row[j] == row[i] and j - i < 63: j += 1
        if j - i > 1 or row[i] >= 0xC0: b += bytes([0xC0 | (j - i), row[i]])
        else: b.append(row[i])
        i = j
    return bytes(b)
def header(w, h, bpp, planes, bps, x=0, y=0):
    pal = bytes(sum(([c * 17, (15 - c) * 17, c * 8] for c in range(16)), []))
    return (struct.pack('<BBBBHHHHHH', 10, 5, 1, bpp, x, y, x + w - 1, y + h - 1, 75, 75)
            + pal + bytes([0, planes]) + struct.pack('<HHHH', bps, 1, 640, 480) + bytes(54))
w, h = 24, 6
data = b''
for y in range(h):
    for p in range(4):
        data += rle(bytes(((y + p) * 37 + x) & 0xFF for x in range(w // 8)))
open(out + '/p16', 'wb').write(header(w, h, 1, 4, w // 8, 8, 16) + data)
w, h = 10, 4
data = b''.join(rle(bytes((x * y) % 256 for x in range(w))) for y in range(h))
pal = bytes(range(256)) * 3
open(out + '/p256', 'wb').write(header(w, h, 8, 1, w) + data + b'\x0c' + pal)
PY
# The mCIF collection the importer is tested on (FUZZ_MCIF_DIR, or the
# shared folder beside the checkout).
for d in "${FUZZ_MCIF_DIR:-$top/../shared/mcif}"/*.mcif "$top"/tests/fixtures/*.mcif; do
    [ -f "$d" ] && cp "$d" "$seeds/fuzz_mcif/"
done
# The same files under their names, and under names that are no plain data.
n=0
for d in "$top"/tests/fixtures/open/*.mcif "$top"/tests/fixtures/*.mcif \
    $(ls "${FUZZ_MCIF_DIR:-$top/../shared/mcif}"/*.mcif 2>/dev/null | head -40); do
    [ -f "$d" ] || continue
    n=$((n + 1))
    for name in "$(basename "$d")" $'\nphase 9=f|T|numer 1.mcif' $'a\033\tb.mcif'; do
        { printf '%s\0' "$name"; cat "$d"; } >"$seeds/fuzz_open/$n-$(printf '%s' "$name" | md5sum | cut -c1-8)"
    done
done

# --- Runs --------------------------------------------------------------------
dict_for() {
    case $1 in
        fuzz_cryst) echo "$top/fuzz/cryst.dict" ;;
        fuzz_magn) echo "$top/fuzz/magn.dict" ;;
        fuzz_script) echo "$top/fuzz/script.dict" ;;
        fuzz_mcif | fuzz_open) echo "$top/fuzz/mcif.dict" ;;
    esac
}
par=${FUZZ_JOBS:-$(($(nproc) / fork))}
[ "$par" -ge 1 ] || par=1
pids=()
for t in $targets; do
    # A turn ends when any running target does (bash keeps its status for
    # the wait below).
    while [ "$(jobs -rp | wc -l)" -ge "$par" ]; do wait -n; done
    mkdir -p "$f/corpus/$t" "$f/findings/$t"
    args=(-max_total_time="$secs" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
          -artifact_prefix="$f/findings/$t/")
    d=$(dict_for "$t")
    [ -n "$d" ] && [ -f "$d" ] && args+=(-dict="$d")
    if [ "${FUZZ_KEEP_GOING:-0}" = 1 ]; then
        args+=(-fork="$fork" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    elif [ "$fork" -gt 1 ]; then
        args+=(-fork="$fork")
    fi
    # Standard output of the readers is noise; the fuzzer reports on stderr.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    KORVELIN_VIDEO=headless TMPDIR="$work" FUZZ_KELP="$f/index-kelp.dbm" \
        "$f/$t" "${args[@]}" -close_fd_mask=1 "$f/corpus/$t" "$seeds/$t" > "$f/logs/$t.log" 2>&1 &
    pids+=($!)
done
status=0
i=0
for t in $targets; do
    wait "${pids[$i]}"; rc=$?
    i=$((i + 1))
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$f/logs/$t.log" | grep -o '[0-9]*$' | tail -1)
    [ -z "$runs" ] && runs=$(grep -o '^#[0-9]*' "$f/logs/$t.log" | tail -1 | tr -d '#')   # fork mode
    found=$(find "$f/findings/$t" -type f | wc -l)
    if [ $rc -ne 0 ] || [ "$found" -gt 0 ]; then
        status=1
        echo "$t: FAILED (status $rc, $found inputs kept), see $f/logs/$t.log and $f/findings/$t/"
        grep -E 'ERROR|runtime error|SUMMARY' "$f/logs/$t.log" | head -5
    else
        echo "$t: ok, ${runs:-?} runs in ${secs} s"
    fi
done
exit $status
