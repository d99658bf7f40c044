#!/bin/bash
# What tools/deps.sh installs is left to start with the system by none of
# its packages: of the services an install enabled, systemd's units are
# disabled and lose their links, System V's scripts are disabled by name
# (one with a dot in its name too); those enabled before stay as they were.
# On a made-up /etc, with systemctl and update-rc.d that only record.
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tests/support/basics.sh"
temp_work
. "$top/tools/lib/debian.sh"
korv_sudo=""
export KORV_ETC=$work/etc
sd=$KORV_ETC/systemd/system
mkdir -p "$sd/multi-user.target.wants" "$sd/sockets.target.wants" "$KORV_ETC/rc2.d" "$work/bin"
for t in systemctl update-rc.d; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$t" "$work" >"$work/bin/$t"
    chmod +x "$work/bin/$t"
done
PATH=$work/bin:$PATH

# Before the install: ssh, both ways.
ln -s /lib/systemd/system/ssh.service "$sd/multi-user.target.wants/ssh.service"
touch "$KORV_ETC/rc2.d/S01ssh"
before=$(korv_enabled_services)
# The install: CUPS's units and scripts, and console-setup's script.
ln -s /lib/systemd/system/cups.service "$sd/multi-user.target.wants/cups.service"
ln -s /lib/systemd/system/cups.socket "$sd/sockets.target.wants/cups.socket"
touch "$KORV_ETC/rc2.d/S01cups" "$KORV_ETC/rc2.d/S01console-setup.sh"
out=$(korv_disable_new "$before")

fail=0
expect() { grep -qxF "$1" "$work/calls" || { echo "FAIL: no call '$1'"; fail=1; }; }
expect "systemctl disable --no-reload cups.service"
expect "systemctl disable --no-reload cups.socket"
expect "update-rc.d cups disable"
expect "update-rc.d console-setup.sh disable"
[ "$(wc -l <"$work/calls")" = 4 ] || { echo "FAIL: calls beyond those four:"; cat "$work/calls"; fail=1; }
[ ! -e "$sd/multi-user.target.wants/cups.service" ] && [ ! -e "$sd/sockets.target.wants/cups.socket" ] ||
    { echo "FAIL: CUPS's units are still wanted"; fail=1; }
[ -L "$sd/multi-user.target.wants/ssh.service" ] || { echo "FAIL: ssh's unit, enabled before, was disabled"; fail=1; }
[ "$(grep -c 'disabled again' <<<"$out")" = 4 ] || { echo "FAIL: it said:"; echo "$out"; fail=1; }
[ $fail = 0 ] && echo "deps_services: the four services the install enabled are disabled, ssh is kept"
exit $fail
