#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, simulation and
# end-to-end, the last under an Xvfb of its own. Then the unit and simulation
# tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a second build folder ($ZWONK_BUILD_DIR-asan, default build-asan/), and
# one end-to-end script (a mission game played through the menus) against
# the real game of that build; any report of theirs fails the run.
# ZWONK_SANITIZERS=0 leaves that stage out.
# Before the tests, the fuzz targets of tests/fuzz, built with clang,
# libFuzzer and both sanitizers in a third build folder
# ($ZWONK_BUILD_DIR-fuzz), each run for ZWONK_FUZZ_SECONDS (default 10) from
# its seed corpus; a fault fails the run and leaves the input in the folder
# named. ZWONK_FUZZ=0 leaves that stage out.
# Extra arguments go to ctest (for example -R Config or -L e2e). The
# ordinary build treats warnings as errors (ZWONK_WERROR=OFF allows them).
set -euo pipefail

ZWONK_WERROR="${ZWONK_WERROR:-ON}"

# shellcheck source=build.sh
source "$(dirname "${BASH_SOURCE[0]}")/build.sh" test

checked="${build%/}-asan"
if [ "${ZWONK_SANITIZERS:-1}" != 0 ]; then
    # Unoptimised: builds in a quarter of the time, and the tests run as fast.
    cmake -S "$root" -B "$checked" -G Ninja -DZWONK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    ninja -C "$checked" -j"$jobs" zwonk unit_tests sim_tests frame_reference fuzz_replays
fi

fuzzed="${build%/}-fuzz"
if [ "${ZWONK_FUZZ:-1}" != 0 ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$fuzzed" -G Ninja -DZWONK_FUZZ=ON
    ninja -C "$fuzzed" -j"$jobs" fuzz_targets
    # Before the tests, so that their summary stays the last word.
    bash "$root/tests/fuzz/run_targets.sh" "$fuzzed" "${ZWONK_FUZZ_SECONDS:-10}"
fi

# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
xvfb_start
trap xvfb_stop EXIT
# The end-to-end tests take turns on this display.
export ZWONK_E2E_DISPLAY="$DISPLAY" ZWONK_E2E_XVFB_LOG="$XVFB_LOG"
echo "test: Xvfb on $DISPLAY"

cd "$build"
ctest --output-on-failure -j"$jobs" "$@"

if [ "${ZWONK_SANITIZERS:-1}" != 0 ]; then
    echo "test: unit and simulation tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    cd "$checked"
    ctest --output-on-failure -j"$jobs" -LE e2e "$@"
    echo "test: the checked game: a mission game through the menus"
    ctest --output-on-failure -R '^e2e\.test_play_mission$'
fi
