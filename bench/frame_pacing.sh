#!/usr/bin/env bash
# Whole-process measure of the real game under an Xvfb of its own: the
# interval between presented frames and the CPU time the process uses per
# second of wall time, once with the normal idle call (which yields the
# processor for about a millisecond per pass) and once with ZWONK_BUSY_WAIT=1
# (the idle call busy-waits: the baseline).
#
#   bench/frame_pacing.sh [RUN_DIR]
#
# ZWONK_BENCH_FPS (default "20") lists the frame rates to measure, written to
# the FPS entry of zwonk.cfg; ZWONK_BENCH_SECONDS (default 10) is the length
# of each measure. The game logs the time of every presentation to the file
# named by ZWONK_FRAME_LOG.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
run_dir="$(cd "${1:-$root/build/run}" && pwd)"
rates="${ZWONK_BENCH_FPS:-20}"
seconds="${ZWONK_BENCH_SECONDS:-10}"
warmup=2

if [ ! -f "$run_dir/zwonk.dat" ]; then
    echo "frame_pacing: no zwonk.dat in $run_dir (build the game first)" >&2
    exit 1
fi

# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zwonk-bench.XXXXXX")"
game=""
cleanup() {
    if [ -n "$game" ]; then
        kill -- "-$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
    fi
    xvfb_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
xvfb_start
clock_ticks="$(getconf CLK_TCK)"

# CPU ticks (user + system, all threads) of a process so far.
cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat"
}

# measure FPS BUSY: prints "median p10 p90 frames cpu%".
measure() {
    local fps=$1 busy=$2 work="$tmp/work-$1-$2"
    mkdir -p "$work" "$tmp/home"
    printf 'pcm.!default {\n    type null\n}\n' >"$tmp/home/.asoundrc"
    cp "$run_dir/zwonk.dat" "$work/"
    for f in patches.dat allegro.cfg; do
        [ -f "$run_dir/$f" ] && cp "$run_dir/$f" "$work/"
    done
    printf '[misc]\nFPS = %s\nlanguage = 0\n' "$fps" >"$work/zwonk.cfg"
    local log="$work/frames.log"
    (cd "$work" && HOME="$tmp/home" ZWONK_FRAME_LOG="$log" ZWONK_BUSY_WAIT="$busy" \
        exec setsid "$run_dir/zwonk" >/dev/null 2>&1 </dev/null) &
    game=$!
    sleep "$warmup"
    kill -0 "$game" 2>/dev/null || { echo "frame_pacing: the game ended early" >&2; exit 1; }
    local c0 t0 c1 t1
    c0="$(cpu_ticks "$game")"
    t0="$(date +%s%N)"
    sleep "$seconds"
    c1="$(cpu_ticks "$game")"
    t1="$(date +%s%N)"
    # Held for a moment: the game reads the key state once per loop pass.
    xdotool keydown Escape
    sleep 0.2
    xdotool keyup Escape
    local deadline=$((SECONDS + 20))
    while kill -0 "$game" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.1
    done
    if kill -0 "$game" 2>/dev/null; then
        echo "frame_pacing: the game did not end on ESC" >&2
        exit 1
    fi
    wait "$game" || true
    game=""
    [ -s "$log" ] || { echo "frame_pacing: no frame log written" >&2; exit 1; }
    # Intervals between presentations (microsecond times) after the warm-up.
    local cpu
    cpu="$(awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$clock_ticks" \
        'BEGIN {printf "%.1f", 100 * (c1 - c0) / hz / ((t1 - t0) / 1e9)}')"
    awk -v skip="$warmup" 'NR == 1 {first = $1} ($1 - first) / 1e6 >= skip {if (prev) print ($1 - prev) / 1000; prev = $1}' "$log" |
        sort -n | awk -v cpu="$cpu" '{v[NR] = $1} END {
            if (NR == 0) {print "- - - 0 " cpu; exit}
            printf "%.2f %.2f %.2f %d %s\n", v[int((NR + 1) / 2)], v[int(NR * 0.1) + 1], v[int(NR * 0.9)], NR, cpu}'
}

printf '%-5s %-10s %12s %10s %10s %8s %14s\n' FPS idle "median (ms)" "p10 (ms)" "p90 (ms)" frames "CPU % of core"
for fps in $rates; do
    for busy in 0 1; do
        read -r median p10 p90 frames cpu < <(measure "$fps" "$busy")
        printf '%-5s %-10s %12s %10s %10s %8s %14s\n' "$fps" "$([ "$busy" = 1 ] && echo busy-wait || echo 'rest(1)')" \
            "$median" "$p10" "$p90" "$frames" "$cpu"
    done
done
