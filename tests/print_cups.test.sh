#!/bin/bash
# File / Print through a real CUPS spooler: a private cupsd on a socket of its
# own, with one raw queue whose device is a file. Skipped (77) when CUPS is
# not installed or cupsd cannot run here.
set -u
prog=$1
bindir=$(dirname "$prog")
srcdir=$(cd "$(dirname "$0")/.." && pwd)

. "$srcdir/tests/support/basics.sh"
cupsd=$(command -v cupsd || ls /usr/sbin/cupsd 2>/dev/null)
need lpadmin lp lpstat
[ -n "$cupsd" ] || { echo "skipped: cupsd is not installed"; exit 77; }

tmp=$(mktemp -d)
chmod 1777 "$tmp"
trap '[ -n "${pid:-}" ] && kill $pid 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -p "$tmp"/{etc,spool,tmp,cache,state,log,run}
cat >"$tmp/etc/cupsd.conf" <<CONF
Listen $tmp/run/cups.sock
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$tmp/etc/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $tmp/etc
RequestRoot $tmp/spool
TempDir $tmp/tmp
CacheDir $tmp/cache
StateDir $tmp/state
ErrorLog $tmp/log/error_log
AccessLog $tmp/log/access_log
PageLog $tmp/log/page_log
CONF

"$cupsd" -f -c "$tmp/etc/cupsd.conf" -s "$tmp/etc/cups-files.conf" >"$tmp/log/stdout" 2>&1 &
pid=$!
export CUPS_SERVER=$tmp/run/cups.sock
for i in $(seq 50); do [ -S "$CUPS_SERVER" ] && break; sleep 0.1; done
if [ ! -S "$CUPS_SERVER" ] || ! lpstat -r >/dev/null 2>&1; then
  echo "skipped: cupsd does not run here"; cat "$tmp/log/stdout" "$tmp/log/error_log" 2>/dev/null | head -5
  exit 77
fi
out=$tmp/printed.prn
if ! lpadmin -p korvq -E -v "file://$out" 2>"$tmp/log/lpadmin" || ! lpadmin -d korvq; then
  echo "skipped: no file queue can be made"; cat "$tmp/log/lpadmin"; exit 77
fi
unset LPDEST PRINTER KORVELIN_PRINTER KORVELIN_PRINTER_STATUS

# A database of one compound whose references are three lines.
work=$tmp/work
mkdir -p "$work/src/01-mno"
cp "$srcdir/data/01-mno/record" "$srcdir/data/01-mno/mno.c0" "$srcdir/data/01-mno/mno.m1" "$work/src/01-mno/"
printf 'one\ntwo\nthree\n' >"$work/src/01-mno/mno.ref"
"$bindir/dbm" build "$work/src" "$work" >/dev/null || { echo "FAIL: dbm build"; exit 1; }
cat >"$work/print.script" <<'SCRIPT'
wait 40
click 85 5
wait 3
key b
wait 5
key Enter
wait 5
key Enter
wait 10
click 145 5
wait 3
key r
wait 3
click 30 5
wait 3
key p
wait 3
key Enter
wait 100
SCRIPT
(cd "$work" && KORVELIN_VIDEO=headless KORVELIN_SCRIPT=print.script "$prog" >/dev/null 2>&1)

for i in $(seq 100); do [ -s "$out" ] && [ -z "$(lpstat -o 2>/dev/null)" ] && break; sleep 0.1; done
expected=$(printf 'one\ntwo\nthree\n' | od -An -c)
if [ ! -s "$out" ]; then
  # Some machines' cupsd accepts and spools jobs but never runs the file
  # backend; the job's bytes as spooled are then what can be checked.
  data=$(ls "$tmp"/spool/d*-001 2>/dev/null | head -1)
  [ -n "$data" ] || { echo "FAIL: no job reached the queue"; lpstat -o; exit 1; }
  got=$(od -An -c "$data")
  [ "$got" = "$expected" ] || { echo "FAIL: the spooled job holds:"; echo "$got"; echo "expected:"; echo "$expected"; exit 1; }
  echo "the job reached CUPS with the right bytes; this cupsd does not run its file backend"
  exit 0
fi
got=$(od -An -c "$out" 2>/dev/null)
if [ "$got" != "$expected" ]; then
  echo "FAIL: the queue's file holds:"; echo "$got"; echo "expected:"; echo "$expected"; exit 1
fi
echo "printed through CUPS: ok"
