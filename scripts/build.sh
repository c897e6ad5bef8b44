# shellcheck shell=bash
# Sourced by play.sh and test.sh with what the build is for:
#
#   source build.sh play|test
#
# Installs what is missing for it and builds into $ZWONK_BUILD_DIR (default
# build/). play: the packages of the [play] set and the game with its data
# alone (a build folder made so has no tests: GoogleTest is not needed);
# test: every package and every target, the tests among them. Sets root,
# build and jobs.
# With ZWONK_WERROR=ON (test.sh sets it) a compiler warning fails the build.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZWONK_BUILD_DIR:-$root/build}"
cores="$(nproc)"
jobs=$((cores < 8 ? cores : 8))

bash "$root/scripts/install-deps.sh" "$1"
if [ "$1" = play ]; then
    # A folder the tests were built in keeps them (and the packages they need
    # are there); a new one is made without.
    testing=()
    [ -f "$build/CMakeCache.txt" ] || testing=(-DBUILD_TESTING=OFF)
    cmake -S "$root" -B "$build" -G Ninja -DZWONK_WERROR="${ZWONK_WERROR:-OFF}" "${testing[@]}"
    ninja -C "$build" -j"$jobs" zwonk
else
    cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=ON -DZWONK_WERROR="${ZWONK_WERROR:-OFF}"
    ninja -C "$build" -j"$jobs"
fi
