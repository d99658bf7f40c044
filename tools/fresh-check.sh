#!/bin/bash
# What a newcomer on a fresh Debian 12 gets: a minimal root made with
# debootstrap (from the Debian archive this machine's apt sources name),
# git installed into it, a clone of this checkout's commit, then the
# README's two commands and CI's script run inside it as root, each timed,
# with the packages, their size and the services that start with the system
# counted after each. Takes the better part of an hour; not part of CI.
#
#   tools/fresh-check.sh [ROOT_DIR]    default: a new directory under /var/tmp
#
# Environment: FRESH_CORES=N runs the steps inside on N cores (default 2,
# 0 for all), FRESH_CI=0 leaves out .ci/run, FRESH_KEEP=1 keeps the root.
# The folder shared/ beside the checkout (or FRESH_SHARED), when there, is
# copied beside the clone, as CI has it. Needs root (debootstrap, chroot, mounts of its own).
set -u
top=$(cd "$(dirname "$0")/.." && pwd)

# In the root: a command with a newcomer's plain environment.
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 CI="${CI:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
# Packages installed, their installed size, the size of /usr, the services
# that start with the system.
census() {
    local n kb services
    n=$(in_root dpkg-query -W -f '${db:Status-Abbrev}\n' | grep -c '^ii')
    kb=$(in_root dpkg-query -W -f '${db:Status-Abbrev} ${Installed-Size}\n' |
         awk '/^ii/ { s += $2 } END { print s }')
    services=$(comm -13 "$root.services" <(services) | tr '\n' ' ')
    echo "$n packages, $((kb / 1024)) MB installed, $(du -sm "$root/usr" | cut -f1) MB in /usr," \
        "services enabled beyond the base system's: ${services:-none}"
}
services() {
    {
        find "$root/etc/systemd/system" -mindepth 2 -maxdepth 2 -path '*.wants/*' -printf '%f\n' 2>/dev/null
        find "$root"/etc/rc[2-5].d -name 'S*' -printf '%f\n' 2>/dev/null | sed 's/^S[0-9]*//'
    } | sort -u
}
figure() { # name, seconds, status
    local line
    line=$(printf '%-12s %5d s  %-9s %s' "$1" "$2" "$([ "$3" = 0 ] && echo ok || echo "FAILED $3")" "$(census)")
    echo "$line" >>"$root.figures"
    echo "=== fresh: $line"
}

# --inside ROOT: the steps, in a mount namespace of its own (unshare), so
# that the mounts into the root end with it.
if [ "${1:-}" = --inside ]; then
    root=$2
    mount -t proc proc "$root/proc" || exit 2
    mount --rbind /dev "$root/dev" || exit 2
    mount -t sysfs sysfs "$root/sys" 2>/dev/null || true
    mount -t tmpfs tmpfs "$root/tmp" || exit 2
    # The repository (a worktree's own .git is only a pointer to it).
    mount --bind -o ro "$(cd "$top" && cd "$(git rev-parse --git-common-dir)" && pwd)" "$root/src" || exit 2
    cores=${FRESH_CORES:-2} pin=()
    [ "$cores" -gt 0 ] && pin=(taskset -c "0-$((cores - 1))")
    run() { # name, command: in the root, in the clone when it is there
        local name=$1 start=$SECONDS status
        echo "=== fresh: $name: $2"
        in_root "${pin[@]}" bash -c "cd /root/korvelin 2>/dev/null; $2" >"$root.$name.log" 2>&1 </dev/null
        status=$?
        # The end of its output: a few lines, or more when it failed.
        sed 's/^/    /' "$root.$name.log" | tail -n "$([ $status = 0 ] && echo 12 || echo 60)"
        figure "$name" $((SECONDS - start)) $status
        return $status
    }
    run git "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq git" || exit 1
    run clone "git config --global --add safe.directory '*' && git clone -q /src /root/korvelin &&
               cd /root/korvelin && git checkout -q $FRESH_COMMIT && git log --oneline -1" || exit 1
    # The README's two commands, as it gives them.
    cmds=$(sed -n '1,8p' "$root/root/korvelin/README.md" | sed -n 's/^    \(bash tools\/[a-z.]*\).*/\1/p')
    [ "$(echo "$cmds" | wc -l)" = 2 ] || { echo "fresh-check: the README's top has not two commands"; exit 1; }
    status=0
    run start "$(echo "$cmds" | sed -n 1p)" || status=1
    run test "$(echo "$cmds" | sed -n 2p)" || status=1
    if [ "${FRESH_CI:-1}" != 0 ]; then
        CI=true run ci "bash .ci/run" || status=1
    fi
    exit $status
fi

[ "$(id -u)" = 0 ] || { echo "fresh-check: run as root (debootstrap and chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null ||
    { echo "fresh-check: debootstrap is missing (apt-get install debootstrap)" >&2; exit 2; }
made=0
if [ -n "${1:-}" ]; then
    root=$1
    mkdir -p "$root"
else
    root=$(mktemp -d /var/tmp/korvelin-fresh.XXXXXX) && made=1
fi
root=$(cd "$root" && pwd)
FRESH_COMMIT=$(git -C "$top" rev-parse HEAD)
export FRESH_COMMIT
[ -z "$(git -C "$top" status --porcelain --untracked-files=no)" ] ||
    echo "fresh-check: note: uncommitted changes are not in the clone; it gets $FRESH_COMMIT"

# The Debian archive of this machine's apt sources (the first deb source
# whose address names Debian), and its security archive when there is one.
mirror="" security=""
for u in $(awk '/^URIs:/ { $1 = ""; print }' /etc/apt/sources.list.d/*.sources 2>/dev/null) \
         $(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:/) { print $i; break } }' \
               /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null); do
    case $u in
    *debian-security*) [ -n "$security" ] || security=$u ;;
    *debian*) [ -n "$mirror" ] || mirror=$u ;;
    esac
done
[ -n "$mirror" ] || { echo "fresh-check: no Debian archive in /etc/apt" >&2; exit 2; }

: >"$root.figures"
t0=$SECONDS
echo "=== fresh: debootstrap --variant=minbase bookworm from $mirror into $root"
if [ ! -e "$root/etc/debian_version" ]; then
    if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1; then
        tail -20 "$root.debootstrap.log"
        echo "fresh-check: debootstrap failed (log: $root.debootstrap.log)" >&2
        exit 1
    fi
fi
{
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# The root goes out through this machine's network: the local certificate
# authorities this machine trusts (a proxy's) are trusted in it too, from the
# moment its ca-certificates is installed.
if ls /usr/local/share/ca-certificates/*.crt >/dev/null 2>&1; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
mkdir -p "$root/src" "$root/root"
shared=${FRESH_SHARED:-$top/../shared}
if [ -d "$shared" ]; then
    [ -e "$root/root/shared" ] || cp -r "$shared" "$root/root/shared"
else
    echo "fresh-check: no $shared: the tests that need it will skip"
fi
[ -e "$root.services" ] || services >"$root.services"
figure debootstrap $((SECONDS - t0)) 0

unshare --mount --propagation private bash "$0" --inside "$root"
status=$?
echo "=== fresh: the figures (logs: $root.*.log)"
sed 's/^/    /' "$root.figures"
# The namespace has ended, and its mounts with it: the root it made is only
# files.
if [ $made = 1 ] && [ "${FRESH_KEEP:-0}" != 1 ] && ! grep -q " $root/" /proc/mounts; then
    rm -rf "$root"
fi
echo "=== fresh: $([ $status = 0 ] && echo passed || echo FAILED) in $((SECONDS - t0)) s"
exit $status
