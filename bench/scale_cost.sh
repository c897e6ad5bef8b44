#!/usr/bin/env bash
# The cost of the scaled window: how long presentFrame takes (from its start
# until the frame is handed to the X server, ZWONK_FRAME_LOG's two times)
# at each --scale, the game idling in its main menu under an Xvfb of its own
# large enough for the largest window. Prints the median and the 90th
# percentile per scale; the rounds alternate between the scales so that a
# busy moment of the machine falls on both.
#
#   bench/scale_cost.sh [RUN_DIR]
#
# ZWONK_BENCH_SCALES (default "1 2") lists the scales, ZWONK_BENCH_ROUNDS
# (default 3) the rounds, ZWONK_BENCH_SECONDS (default 5) each run's length.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
run_dir="$(cd "${1:-$root/build/run}" && pwd)"
scales="${ZWONK_BENCH_SCALES:-1 2}"
rounds="${ZWONK_BENCH_ROUNDS:-3}"
seconds="${ZWONK_BENCH_SECONDS:-5}"
largest=1
for s in $scales; do
    [ "$s" -gt "$largest" ] && largest=$s
done

# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zwonk-scale-cost.XXXXXX")"
game=""
cleanup() {
    if [ -n "$game" ]; then
        kill -- "-$game" 2>/dev/null || true
    fi
    xvfb_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
XVFB_SCREEN="$((1024 * largest))x$((768 * largest))x24" xvfb_start
mkdir -p "$tmp/work" "$tmp/home"
cp "$run_dir"/zwonk.dat "$run_dir"/patches.dat "$run_dir"/allegro.cfg "$tmp/work/"

for round in $(seq 1 "$rounds"); do
    for s in $scales; do
        (cd "$tmp/work" && HOME="$tmp/home" ZWONK_FRAME_LOG="$tmp/frames-$s-$round" \
            exec setsid "$run_dir/zwonk" --seed 7 --scale "$s" >/dev/null 2>&1 </dev/null) &
        game=$!
        sleep "$seconds"
        # SIGTERM: the game leaves as at an orderly exit and writes the log.
        kill -TERM "$game"
        wait "$game" 2>/dev/null || true
        game=""
    done
done

for s in $scales; do
    cat "$tmp"/frames-"$s"-* | awk '{print $1 - $2}' | sort -n |
        awk -v s="$s" '{v[NR] = $1} END {
            if (NR == 0) { print "scale " s ": no frames"; exit }
            printf "scale %s: %d frames, presentFrame median %.2f ms, p90 %.2f ms\n", s, NR, v[int((NR + 1) / 2)] / 1000, v[int(NR * 0.9) + 1] / 1000 }'
done
