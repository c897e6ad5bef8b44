#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, simulation and
# end-to-end, the last under an Xvfb of its own. Extra arguments go to ctest
# (for example -R Config or -L e2e).
set -euo pipefail

# shellcheck source=build.sh
source "$(dirname "${BASH_SOURCE[0]}")/build.sh"

# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
xvfb_start
trap xvfb_stop EXIT
# The end-to-end tests take turns on this display.
export ZWONK_E2E_DISPLAY="$DISPLAY" ZWONK_E2E_XVFB_LOG="$XVFB_LOG"
echo "test: Xvfb on $DISPLAY"

cd "$build"
ctest --output-on-failure -j"$jobs" "$@"
