#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from the run folder.
# Options go to the game (for example --windowed or --seed 42).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZWONK_BUILD_DIR:-$root/build}"
cores="$(nproc)"
jobs=$((cores < 8 ? cores : 8))

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja
ninja -C "$build" -j"$jobs"

cd "$build/run"
exec ./zwonk "$@"
