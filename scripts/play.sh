#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from the run folder.
# Options go to the game (for example --windowed or --seed 42).
set -euo pipefail

# shellcheck source=build.sh
source "$(dirname "${BASH_SOURCE[0]}")/build.sh" play

cd "$build/run"
exec ./zwonk "$@"
