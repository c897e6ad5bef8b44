#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, simulation and
# end-to-end, the last under an Xvfb of its own. Extra arguments go to ctest
# (for example -R Config or -L e2e).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZWONK_BUILD_DIR:-$root/build}"
cores="$(nproc)"
jobs=$((cores < 8 ? cores : 8))

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja
ninja -C "$build" -j"$jobs"

# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
xvfb_start
trap xvfb_stop EXIT
# The end-to-end tests take turns on this display.
export ZWONK_E2E_DISPLAY="$DISPLAY" ZWONK_E2E_XVFB_LOG="$XVFB_LOG"
echo "test: Xvfb on $DISPLAY"

cd "$build"
ctest --output-on-failure -j"$jobs" "$@"
