# shellcheck shell=bash
# What the whole-process measures share: the run folder, a private Xvfb, a
# temporary folder with a HOME whose sound goes nowhere, the game started in
# a working folder of its own, and the CPU time of a process. Sourced by
# bench/frame_pacing.sh and bench/intro_cpu.sh:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/bench_lib.sh" NAME [RUN_DIR]
#
# sets root, run_dir, tmp and starts the Xvfb (XVFB_PID); everything ends at
# exit.
set -euo pipefail

bench_name="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
run_dir="$(cd "${2:-$root/build/run}" && pwd)"
if [ ! -f "$run_dir/zwonk.dat" ]; then
    echo "$bench_name: no zwonk.dat in $run_dir (build the game first)" >&2
    exit 1
fi

# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zwonk-bench.XXXXXX")"
game=""
bench_cleanup_hooks=()
bench_cleanup() {
    local hook
    for hook in "${bench_cleanup_hooks[@]}"; do
        "$hook"
    done
    if [ -n "$game" ]; then
        kill -- "-$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
    fi
    xvfb_stop
    rm -rf "$tmp"
}
trap bench_cleanup EXIT
xvfb_start
mkdir -p "$tmp/home"
printf 'pcm.!default {\n    type null\n}\n' >"$tmp/home/.asoundrc"

# bench_game_start WORK CONFIG [ENV=VALUE...]: a working folder WORK with
# the run folder's files and a zwonk.cfg of the text CONFIG; the game
# started there in a process group of its own (game holds its pid), with
# the variables given.
bench_game_start() {
    local work=$1 config=$2 f
    shift 2
    mkdir -p "$work"
    for f in zwonk.dat patches.dat allegro.cfg; do
        [ -f "$run_dir/$f" ] && cp "$run_dir/$f" "$work/"
    done
    printf '%s' "$config" >"$work/zwonk.cfg"
    (cd "$work" && exec env HOME="$tmp/home" "$@" setsid "$run_dir/zwonk" >/dev/null 2>&1 </dev/null) &
    game=$!
}

# cpu_ns PID: nanoseconds of CPU time of a process so far, all its threads.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {printf "%.0f", n}'
}

# share C0 C1 T0 T1: the share of one core between two cpu_ns readings
# taken at the wall times T0 and T1 (nanoseconds).
share() {
    awk -v c0="$1" -v c1="$2" -v t0="$3" -v t1="$4" 'BEGIN {printf "%.3f", (c1 - c0) / (t1 - t0)}'
}

# median VALUES...: the median of the numbers given ("-" when none).
median() {
    printf '%s\n' "$@" | grep -v '^-$' | sort -g | awk '{v[NR] = $1} END {print NR ? v[int((NR + 1) / 2)] : "-"}'
}
