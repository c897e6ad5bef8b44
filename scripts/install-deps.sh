#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are not installed
# yet. Runs apt-get only when something is missing; uses sudo when not root.
#
#   bash scripts/install-deps.sh [play|test]
#
# play: the packages of the [play] set alone (building and running the game);
# test (the default): those of every set.
#
# Another package installation may be running at the same time (a second
# test run started at once, the system's own updates on a fresh machine).
# apt-get waits for the lock of the package database itself when told to
# (DPkg::Lock::Timeout), but not for the locks of the package lists and of
# the download cache: when it gives up on one of those, it is started again
# after a pause, for at most ZWONK_APT_LOCK_WAIT seconds (default 600) in all.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="$here/packages.txt"
lock_wait="${ZWONK_APT_LOCK_WAIT:-600}"
lock_poll="${ZWONK_APT_LOCK_POLL:-2}"
purpose="${1:-test}"
case "$purpose" in
play | test) ;;
*)
    echo "usage: install-deps.sh [play|test]" >&2
    exit 2
    ;;
esac

wanted=()
set_name=""
while IFS= read -r line; do
    line="${line%%#*}"
    line="${line//[[:space:]]/}"
    case "$line" in
    "") ;;
    "["*"]") set_name="${line:1:-1}" ;;
    *) if [ "$purpose" = test ] || [ "$set_name" = play ]; then wanted+=("$line"); fi ;;
    esac
done < "$list"

missing_packages() {
    local package
    for package in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            echo "$package"
        fi
    done
}

mapfile -t missing < <(missing_packages)
if [ "${#missing[@]}" -eq 0 ]; then
    echo "install-deps: all ${#wanted[@]} packages of scripts/packages.txt for $purpose are installed"
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps: not root and sudo is missing; install as root: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi
echo "install-deps: ${#missing[@]} of the ${#wanted[@]} Debian packages of scripts/packages.txt for $purpose are missing;" \
    "installing them with apt-get${as_root[*]:+ through sudo}: ${missing[*]}"

deadline=$((SECONDS + lock_wait))
errors="$(mktemp "${TMPDIR:-/tmp}/zwonk-install-deps.XXXXXX")"
trap 'rm -f "$errors"' EXIT

# apt ARGS...: apt-get with ARGS, started again while another installation
# holds a lock it does not wait for.
apt() {
    local status left
    while :; do
        status=0
        left=$((deadline - SECONDS))
        [ "$left" -gt 0 ] || left=1
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout="$left" "$@" </dev/null 2>"$errors" || status=$?
        cat "$errors" >&2
        [ "$status" -eq 0 ] && return 0
        if ! grep -q -e 'Could not get lock' -e 'Unable to lock' -e 'Unable to acquire the dpkg frontend lock' "$errors"; then
            echo "install-deps: apt-get $1 failed (status $status)" >&2
            return "$status"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "install-deps: another package installation still holds the package manager's lock after" \
                "$lock_wait s; try again when it has finished (ZWONK_APT_LOCK_WAIT sets the wait)" >&2
            return "$status"
        fi
        echo "install-deps: another package installation holds the package manager's lock; apt-get $1 again in $lock_poll s"
        sleep "$lock_poll"
    done
}

apt update -q
apt install -y -q "${missing[@]}"
echo "install-deps: installed ${missing[*]}"
