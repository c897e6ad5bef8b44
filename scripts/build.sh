# shellcheck shell=bash
# Sourced by play.sh and test.sh: installs what is missing and builds into
# $ZWONK_BUILD_DIR (default build/). Sets root, build and jobs. With
# ZWONK_WERROR=ON (test.sh sets it) a compiler warning fails the build.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZWONK_BUILD_DIR:-$root/build}"
cores="$(nproc)"
jobs=$((cores < 8 ? cores : 8))

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DZWONK_WERROR="${ZWONK_WERROR:-OFF}"
ninja -C "$build" -j"$jobs"
