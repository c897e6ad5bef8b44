#!/usr/bin/env bash
# CPU time of the real game, under an Xvfb of its own, while it shows the
# loading screen and the intro with nobody pressing a key (a later start:
# zwonk.cfg names English). Prints the share of one core, for the game (all
# its threads) and for the X server, in each stretch: the loading screen,
# the tumbling tile, the opening titles (with their fades) and the title
# screen; each the median of ZWONK_BENCH_RUNS runs (default 3), for every
# frame rate of ZWONK_BENCH_FPS (default "20 127"), way of presenting of
# ZWONK_BENCH_PRESENT (default "converter library", as in
# bench/frame_pacing.sh) and idle call (sleeping, and the busy-wait
# baseline).
#
#   bench/intro_cpu.sh [RUN_DIR]
source "$(dirname "${BASH_SOURCE[0]}")/bench_lib.sh" intro_cpu "$@"
rates="${ZWONK_BENCH_FPS:-20 127}"
presents="${ZWONK_BENCH_PRESENT:-converter library}"
runs="${ZWONK_BENCH_RUNS:-3}"

# The stretches: name, first and last second after the start.
STRETCHES="loading-screen:1:4 tumbling-tile:6:10 opening-titles:12:30 title-screen:38:46"
seconds=46

# run FPS PRESENT BUSY: one start; prints "stretch game xvfb" per stretch.
run() {
    local mode="" i g x
    case "$2" in put) mode=put ;; library) mode=library ;; esac
    rm -rf "$tmp/work"
    bench_game_start "$tmp/work" "$(printf '[misc]\nFPS = %s\nlanguage = 0\n' "$1")" ZWONK_PRESENT="$mode" ZWONK_BUSY_WAIT="$3"
    # One sample a second: CPU nanoseconds of the game and the server.
    local games=() servers=() times=()
    for i in $(seq 0 "$seconds"); do
        kill -0 "$game" 2>/dev/null || { echo "intro_cpu: the game ended early" >&2; exit 1; }
        games+=("$(cpu_ns "$game")")
        servers+=("$(cpu_ns "$XVFB_PID")")
        times+=("$(date +%s%N)")
        [ "$i" -lt "$seconds" ] && sleep 1
    done
    kill -- "-$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    game=""
    local s name from to
    for s in $STRETCHES; do
        IFS=: read -r name from to <<<"$s"
        g="$(share "${games[$((from - 1))]}" "${games[$to]}" "${times[$((from - 1))]}" "${times[$to]}")"
        x="$(share "${servers[$((from - 1))]}" "${servers[$to]}" "${times[$((from - 1))]}" "${times[$to]}")"
        echo "$name $g $x"
    done
}

echo "share of one core, each the median of $runs runs"
printf '%-15s %-4s %-10s %-10s %9s %7s\n' stretch FPS present idle game Xvfb
for fps in $rates; do
    for present in $presents; do
        for busy in 0 1; do
            rm -f "$tmp/results"
            for _ in $(seq "$runs"); do
                run "$fps" "$present" "$busy" >>"$tmp/results"
            done
            for s in $STRETCHES; do
                name="${s%%:*}"
                # shellcheck disable=SC2046  # the runs' figures, one a word
                printf '%-15s %-4s %-10s %-10s %9s %7s\n' "$name" "$fps" "$present" \
                    "$([ "$busy" = 1 ] && echo busy-wait || echo sleep)" \
                    "$(median $(awk -v n="$name" '$1 == n {print $2}' "$tmp/results"))" \
                    "$(median $(awk -v n="$name" '$1 == n {print $3}' "$tmp/results"))"
            done
        done
    done
done
