# Sourced by the scripts in tools/: Debian's packages installed one way by
# all of them, and Debian's source packages fetched into a cache of ours,
# with source lists of our own, so that the system's apt set-up is left as
# it is. Needs bash.

korv_sudo=""
[ "$(id -u)" -ne 0 ] && korv_sudo=sudo

# korv_missing PKG...: prints those of PKG that are not installed.
korv_missing() {
    local p
    for p; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || printf ' %s' "$p"
    done
}

# The services that start with the system, one a line: systemd's units
# wanted by a target ("systemd UNIT") and System V's start links ("sysv
# NAME"). KORV_ETC: another /etc (the tests').
korv_enabled_services() {
    local etc=${KORV_ETC:-/etc}
    {
        find "$etc/systemd/system" -mindepth 2 -maxdepth 2 -path '*.wants/*' -printf 'systemd %f\n' 2>/dev/null
        find "$etc"/rc[2-5].d -name 'S*' -printf '%f\n' 2>/dev/null | sed 's/^S[0-9]*/sysv /'
    } | sort -u
}

# korv_disable_new BEFORE: disables again each service that starts with
# the system and was not in BEFORE (what korv_enabled_services printed).
korv_disable_new() {
    local etc=${KORV_ETC:-/etc} kind s
    comm -13 <(echo "$1") <(korv_enabled_services) | while read -r kind s; do
        echo "deps: $s was enabled by its package: disabled again (nothing here needs it to start)"
        if [ "$kind" = sysv ]; then
            $korv_sudo update-rc.d "$s" disable >/dev/null 2>&1 || true
        else
            $korv_sudo systemctl disable --no-reload "$s" >/dev/null 2>&1 || true
            # Without systemd (a container, a chroot), its links are what
            # systemctl would have removed.
            $korv_sudo find "$etc/systemd/system" -mindepth 2 -maxdepth 2 -path "*.wants/$s" -delete
        fi
    done
}

# Runs apt-get with its output kept; shows it when apt-get fails.
korv_apt() {
    local out status=0
    out=$(mktemp)
    DEBIAN_FRONTEND=noninteractive $korv_sudo apt-get "$@" >"$out" 2>&1 || status=$?
    [ $status = 0 ] || { cat "$out" >&2; echo "deps: apt-get $* failed (status $status)" >&2; }
    rm -f "$out"
    return $status
}

# korv_install WHAT [--no-recommends] PKG...: installs those of PKG that are
# missing, with a line for each stage. Nothing it installs is started, nor
# left to start with the system: the tests start what they need as their
# own processes.
korv_install() {
    local what=$1 recommends=()
    shift
    if [ "${1:-}" = --no-recommends ]; then
        recommends=(--no-install-recommends)
        shift
    fi
    local missing t0=$SECONDS
    missing=$(korv_missing "$@")
    [ -n "$missing" ] || return 0
    echo "deps: $what: missing$missing"
    echo "deps: reading Debian's package lists (apt-get update)"
    korv_apt update -q || return 1
    # What the install brings, and the size of what it downloads.
    local n size
    # shellcheck disable=SC2086
    n=$(DEBIAN_FRONTEND=noninteractive apt-get install -s "${recommends[@]}" $missing 2>/dev/null | grep -c '^Inst ')
    # shellcheck disable=SC2086
    size=$(apt-get install -qq --print-uris "${recommends[@]}" $missing 2>/dev/null |
           awk '{ s += $3 } END { printf "%.0f", s / 1e6 }')
    echo "deps: downloading $n packages ($size MB)"
    # shellcheck disable=SC2086
    korv_apt install -y -q --download-only "${recommends[@]}" $missing || return 1
    echo "deps: unpacking and setting up $n packages"
    # No service starts while apt works (invoke-rc.d asks policy-rc.d),
    # unless the system has a policy of its own.
    local policy=/usr/sbin/policy-rc.d ours=0 before status=0
    if [ ! -e $policy ]; then
        printf '#!/bin/sh\n# Set up by KORVELIN'"'"'s tools/deps.sh while it installs; removed after.\nexit 101\n' |
            $korv_sudo tee $policy >/dev/null && $korv_sudo chmod 755 $policy && ours=1
    fi
    before=$(korv_enabled_services)
    # shellcheck disable=SC2086
    korv_apt install -y -q "${recommends[@]}" $missing || status=$?
    [ $ours = 1 ] && $korv_sudo rm -f $policy
    [ $status = 0 ] || return $status
    # What the install enabled to start with the system is disabled again.
    korv_disable_new "$before"
    echo "deps: $what: installed in $((SECONDS - t0)) s"
}

# korv_source PKG: downloads Debian's source package PKG once into the
# cache and prints the path of its .dsc. The deb-src twin of each Debian
# source the system uses; its versions tried newest first, since a mirror
# may not yet hold the newest. The lists are read only to fetch one, so a
# warm cache needs no network.
korv_src_cache=${XDG_CACHE_HOME:-$HOME/.cache}/korvelin-src
korv_source() {
    local pkg=$1 dir=$korv_src_cache
    local opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/sources"
                -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o Debug::NoLocking=1)
    local dl=$dir/dl/$pkg dsc
    mkdir -p "$dl"
    (
        # One fetch at a time (the test suite and CI may run side by side).
        exec 8>"$dir/lock"
        flock 8
        ls "$dl"/*.dsc >/dev/null 2>&1 && exit 0
        korv_src_lists "$dir" || exit 2
        apt-get "${opts[@]}" -qq update >"$dir/update.log" 2>&1 ||
            { cat "$dir/update.log" >&2; echo "could not read Debian's source lists" >&2; exit 2; }
        local v
        for v in $(apt-cache "${opts[@]}" showsrc "$pkg" 2>/dev/null |
                   awk '/^Version:/ { print $2 }' | sort -u | sort -rV); do
            (cd "$dl" && apt-get "${opts[@]}" -qq source --download-only "$pkg=$v" >"$dir/source.log" 2>&1) &&
                exit 0
            rm -f "$dl"/*
        done
        cat "$dir/source.log" >&2 2>/dev/null
        exit 2
    ) || { echo "could not fetch the source of $pkg" >&2; return 2; }
    dsc=$(ls "$dl"/*.dsc | head -1)
    echo "$dsc"
}

# Writes DIR/sources: a deb-src line for each Debian deb source of the system.
korv_src_lists() {
    local dir=$1 f
    mkdir -p "$dir/sources" "$dir/lists/partial" "$dir/cache/archives/partial"
    local out=$dir/sources/korvelin-src.sources
    : >"$out.tmp"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$out.tmp"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        grep -E '^deb +[^ ]*debian' "$f" | sed 's/^deb /deb-src /' >>"$dir/sources/korvelin-src.list.tmp" || true
    done
    if [ -s "$dir/sources/korvelin-src.list.tmp" ]; then
        mv "$dir/sources/korvelin-src.list.tmp" "$dir/sources/korvelin-src.list"
    else
        rm -f "$dir/sources/korvelin-src.list.tmp"
    fi
    [ -s "$out.tmp" ] || [ -e "$dir/sources/korvelin-src.list" ] ||
        { rm -f "$out.tmp"; echo "no Debian source in /etc/apt to fetch from" >&2; return 2; }
    mv "$out.tmp" "$out"
}
