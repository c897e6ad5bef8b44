#!/usr/bin/env bash
# scripts/install-deps.sh against a stand-in package manager (apt-get and
# dpkg-query on the PATH that keep their state in a folder of the test and
# take a lock as the real one does, failing at once when it is held): it
# says which packages it installs, calls apt-get only for missing ones, and
# two runs started at once both succeed, one waiting for the other's lock.
# A lock never freed and another failure of apt-get fail the run. For
# playing it installs the [play] set of scripts/packages.txt alone, for the
# tests every set.
source "$(dirname "$0")/lib.sh" "$@"

SCRIPT="$(cd "$(dirname "$0")/../../scripts" && pwd)/install-deps.sh"
STUB="$E2E_TMP/stub"
mkdir -p "$STUB/bin"

# dpkg-query -W -f=... PACKAGE: installed unless listed in $STUB/missing.
cat >"$STUB/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
for package; do :; done
grep -qx -- "$package" "$ZWONK_STUB/missing" 2>/dev/null && exit 1
echo "install ok installed"
EOF
# apt-get [-o ...] update|install ...: logs its arguments; holds the lock for
# $ZWONK_STUB_HOLD s and fails as apt-get does when it is taken already (or
# $STUB/locked says the lock is never freed); "install" removes the packages
# from $STUB/missing; $STUB/broken makes every call fail otherwise.
cat >"$STUB/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$ZWONK_STUB/calls"
exec 9>>"$ZWONK_STUB/lock"
if [ -f "$ZWONK_STUB/locked" ] || ! flock -n 9; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
fi
if [ -f "$ZWONK_STUB/broken" ]; then
    echo "E: Unable to locate package $(tail -1 "$ZWONK_STUB/missing")" >&2
    exit 100
fi
sleep "${ZWONK_STUB_HOLD:-0}"
installing=0
for a; do
    [ "$installing" = 1 ] && case "$a" in -*) ;; *) sed -i "/^$a\$/d" "$ZWONK_STUB/missing" ;; esac
    [ "$a" = install ] && installing=1
done
exit 0
EOF
# Not root: sudo runs the command as it is.
printf '#!/bin/sh\nexec "$@"\n' >"$STUB/bin/sudo"
chmod +x "$STUB/bin/"*

# run_script NAME [play|test]: runs install-deps.sh with the stand-ins; its
# output in $STUB/NAME.out, its status in $STUB/NAME.status.
run_script() {
    local status=0
    env PATH="$STUB/bin:$PATH" ZWONK_STUB="$STUB" ZWONK_APT_LOCK_POLL=0.2 bash "$SCRIPT" "${@:2}" >"$STUB/$1.out" 2>&1 || status=$?
    echo "$status" >"$STUB/$1.status"
}

# reset MISSING...: a fresh state with these packages missing.
reset() {
    rm -f "$STUB/calls" "$STUB/locked" "$STUB/broken" "$STUB/lock"
    printf '%s\n' "$@" | sed '/^$/d' >"$STUB/missing"
    : >"$STUB/calls"
}

# Nothing missing: apt-get is not called.
reset
run_script none
expect_eq "$(cat "$STUB/none.status")" 0 "nothing missing: status"
expect_eq "$(cat "$STUB/calls")" "" "nothing missing: apt-get calls"
grep -q "are installed" "$STUB/none.out" || e2e_fail "nothing missing: says '$(cat "$STUB/none.out")'"
e2e_pass "nothing missing: $(cat "$STUB/none.out")"

# For playing, the game's packages alone; for the tests (the default) all.
# cmake builds the game, xdotool only drives the tests.
PURPOSES=(
    "play cmake"
    "test cmake xdotool"
    "default cmake xdotool"
)
for case_line in "${PURPOSES[@]}"; do
    read -r purpose expected <<<"$case_line"
    reset cmake xdotool
    if [ "$purpose" = default ]; then run_script "$purpose"; else run_script "$purpose" "$purpose"; fi
    expect_eq "$(cat "$STUB/$purpose.status")" 0 "for $purpose: status ($(cat "$STUB/$purpose.out"))"
    installed="$(sed -n 's/.* install -y -q //p' "$STUB/calls")"
    expect_eq "$installed" "$expected" "for $purpose: the packages installed"
    e2e_pass "for $purpose: installs $installed"
done
reset
run_script unknown builder
expect_eq "$(cat "$STUB/unknown.status")" 2 "an unknown purpose: status"
expect_eq "$(cat "$STUB/calls")" "" "an unknown purpose: apt-get calls"

# Two runs at once, each holding the lock for a second.
reset xdotool strace
export ZWONK_STUB_HOLD=1
run_script first &
first=$!
run_script second &
second=$!
wait "$first" "$second"
unset ZWONK_STUB_HOLD
for run in first second; do
    expect_eq "$(cat "$STUB/$run.status")" 0 "$run of two runs at once: status ($(cat "$STUB/$run.out"))"
    grep -q "installing them with apt-get.*: xdotool strace" "$STUB/$run.out" ||
        e2e_fail "$run run does not say what it installs: $(cat "$STUB/$run.out")"
done
grep -q "holds the package manager's lock" "$STUB/first.out" "$STUB/second.out" ||
    e2e_fail "neither run waited for the other: $(cat "$STUB/first.out" "$STUB/second.out")"
grep -v -q -e '-o DPkg::Lock::Timeout=[0-9]' "$STUB/calls" &&
    e2e_fail "apt-get called without a lock timeout: $(grep -v -e 'DPkg::Lock::Timeout' "$STUB/calls")"
expect_eq "$(cat "$STUB/missing")" "" "packages still missing after two runs"
e2e_pass "two runs at once: both status 0, $(wc -l <"$STUB/calls") apt-get calls, one waited for the other's lock"

# A lock never freed: a plain failure once the wait is over.
reset xdotool
touch "$STUB/locked"
started=$SECONDS
ZWONK_APT_LOCK_WAIT=1 run_script locked
[ "$(cat "$STUB/locked.status")" != 0 ] || e2e_fail "a lock never freed: status 0"
grep -q "still holds the package manager's lock" "$STUB/locked.out" ||
    e2e_fail "a lock never freed: says '$(cat "$STUB/locked.out")'"
[ $((SECONDS - started)) -lt 10 ] || e2e_fail "a lock never freed: took $((SECONDS - started)) s with a wait of 1 s"
e2e_pass "a lock never freed: status $(cat "$STUB/locked.status") after $((SECONDS - started)) s"

# Another failure: no waiting, no second call.
reset cmake
touch "$STUB/broken"
run_script broken
[ "$(cat "$STUB/broken.status")" != 0 ] || e2e_fail "a failing apt-get: status 0"
expect_eq "$(wc -l <"$STUB/calls")" 1 "a failing apt-get: calls"
e2e_pass "a failing apt-get: status $(cat "$STUB/broken.status"), $(tail -1 "$STUB/broken.out")"
