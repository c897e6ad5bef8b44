#!/usr/bin/env bash
# Whole-process measure of the real game under an Xvfb of its own: the
# interval between presented frames and the CPU time the process uses per
# second of wall time (the whole process and its main thread), once with the
# normal idle call (which sleeps until something is due) and once with ZWONK_BUSY_WAIT=1
# (the idle call busy-waits: the baseline); each idling in the main menu and
# playing a mission game chosen there with keys.
#
#   bench/frame_pacing.sh [RUN_DIR]
#
# ZWONK_BENCH_FPS (default "20") lists the frame rates to measure, written to
# the FPS entry of zwonk.cfg; ZWONK_BENCH_LOAD (default 0) the number of
# other processes kept busy on the cores; ZWONK_BENCH_SECONDS (default 10) is the length
# of each measure. The game logs the time of every presentation to the file
# named by ZWONK_FRAME_LOG.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
run_dir="$(cd "${1:-$root/build/run}" && pwd)"
rates="${ZWONK_BENCH_FPS:-20}"
seconds="${ZWONK_BENCH_SECONDS:-10}"
load="${ZWONK_BENCH_LOAD:-0}"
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

# Microseconds of the monotonic clock, the clock of the game's frame log.
monotonic_us() {
    python3 -c 'import time; print(int(time.monotonic() * 1e6))'
}

# Nanoseconds of CPU time of a process so far: all its threads, and its main
# thread alone (the rest is the library's background threads).
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {printf "%.0f", n}'
}
main_ns() {
    awk '{printf "%.0f", $1}' "/proc/$1/task/$1/schedstat"
}

# ZWONK_BENCH_LOAD other processes kept busy on the cores meanwhile.
loaders=()
stop_loaders() {
    local p
    for p in "${loaders[@]}"; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
}
trap 'stop_loaders; cleanup' EXIT
for ((i = 0; i < load; i++)); do
    (while :; do :; done) &
    loaders+=($!)
done

# screen_crop WxH+X+Y FILE: the region of the screen as a picture.
screen_crop() {
    import -window root -depth 8 -crop "$1" +repage "$2"
}

# differs A B: true when two pictures differ in any pixel.
differs() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1 | awk '{print $1}')" != 0 ]
}

# press_until KEY REGION BEFORE: presses KEY, each time waiting up to 1.5 s
# for the screen region to differ from the picture BEFORE; 20 s at most.
press_until() {
    local key=$1 region=$2 before=$3 deadline=$((SECONDS + 20))
    while [ "$SECONDS" -lt "$deadline" ]; do
        xdotool keydown "$key"
        sleep 0.15
        xdotool keyup "$key"
        for _ in 1 2 3 4 5 6 7; do
            sleep 0.2
            screen_crop "$region" "$tmp/now.png"
            differs "$before" "$tmp/now.png" && return 0
        done
    done
    echo "frame_pacing: $key did not change the screen within 20 s" >&2
    exit 1
}

# The main menu's box and the status line under the bin (the choice of
# mode's help lines, then the game's goal).
MENU_BOX="350x370+250+90"
STATUS_LINE="320x65+265+645"
RAMP_TOP="400x68+226+100"

# past_intro: from the start through the loading screen and the intro to
# the main menu: E (zwonk.cfg names English) until the heading plate at the
# top right, drawn by the play field behind the menu, is on the screen.
HEADING_PLATE="100x60+860+60"
past_intro() {
    local deadline=$((SECONDS + 60))
    while :; do
        screen_crop "$HEADING_PLATE" "$tmp/plate.png"
        [ "$(convert "$tmp/plate.png" -format '%[fx:round(mean*100)]' info:)" -gt 10 ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || { echo "frame_pacing: not past the intro within 60 s" >&2; exit 1; }
        xdotool keydown e
        sleep 0.15
        xdotool keyup e
        sleep 0.3
    done
}

# start_mission: from the main menu, 1 until the menu's box changes, then
# (once the help of the first mode is shown) 1 until the goal replaces it,
# then Return until the mission runs.
start_mission() {
    local deadline=$((SECONDS + 10))
    sleep 1
    screen_crop "$MENU_BOX" "$tmp/menu.png"
    press_until 1 "$MENU_BOX" "$tmp/menu.png"
    convert -size 320x65 xc:black -depth 8 "$tmp/black.png"
    screen_crop "$STATUS_LINE" "$tmp/empty.png"
    while ! differs "$tmp/empty.png" "$tmp/black.png"; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "frame_pacing: no help lines in the choice of mode" >&2; exit 1; }
        sleep 0.2
        screen_crop "$STATUS_LINE" "$tmp/empty.png"
    done
    press_until 1 "$STATUS_LINE" "$tmp/empty.png"
    # The first mission's waiting panel goes on a key: Return until tiles
    # come down the upper ramp.
    screen_crop "$RAMP_TOP" "$tmp/ramp.png"
    press_until Return "$RAMP_TOP" "$tmp/ramp.png"
}

# measure WHERE FPS BUSY: prints "median p10 p90 frames cpu%" of the game
# idling in the main menu (WHERE menu) or playing a mission game (game).
measure() {
    local where=$1 fps=$2 busy=$3 work="$tmp/work-$1-$2-$3"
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
    past_intro
    if [ "$where" = game ]; then
        start_mission
    fi
    # The frame log (written at exit) holds microseconds of the monotonic
    # clock; the measured stretch is taken on the same clock.
    local from_us to_us
    from_us="$(monotonic_us)"
    local c0 m0 t0 c1 m1 t1
    c0="$(cpu_ns "$game")"
    m0="$(main_ns "$game")"
    t0="$(date +%s%N)"
    sleep "$seconds"
    c1="$(cpu_ns "$game")"
    m1="$(main_ns "$game")"
    t1="$(date +%s%N)"
    to_us="$(monotonic_us)"
    # In the game ESC held through the pause panel's opening abandons it;
    # ESC in the main menu then ends the program.
    if [ "$where" = game ]; then
        xdotool keydown Escape
        sleep 1.6
        xdotool keyup Escape
        sleep 1.5
    fi
    local tries=0
    while kill -0 "$game" 2>/dev/null && [ "$tries" -lt 10 ]; do
        xdotool keydown Escape
        sleep 0.2
        xdotool keyup Escape
        sleep 0.8
        tries=$((tries + 1))
    done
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
    # Intervals between presentations (microsecond times) of the measured stretch.
    local cpu main
    cpu="$(awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" 'BEGIN {printf "%.1f", 100 * (c1 - c0) / (t1 - t0)}')"
    main="$(awk -v c0="$m0" -v c1="$m1" -v t0="$t0" -v t1="$t1" 'BEGIN {printf "%.1f", 100 * (c1 - c0) / (t1 - t0)}')"
    awk -v from="$from_us" -v to="$to_us" '$1 >= from && $1 <= to {if (prev) print ($1 - prev) / 1000; prev = $1}' "$log" |
        sort -n | awk -v cpu="$cpu" -v main="$main" '{v[NR] = $1} END {
            if (NR == 0) {print "- - - - 0 " cpu " " main; exit}
            p99 = int(NR * 0.99); if (p99 < 1) p99 = 1
            printf "%.2f %.2f %.2f %.2f %d %s %s\n", v[int((NR + 1) / 2)], v[int(NR * 0.1) + 1], v[int(NR * 0.9)], v[p99], NR, cpu, main}'
}

echo "other busy processes: $load"
printf '%-5s %-5s %-10s %12s %10s %10s %10s %8s %14s %12s\n' where FPS idle "median (ms)" "p10 (ms)" "p90 (ms)" "p99 (ms)" frames "CPU % of core" "main thread"
for where in menu game; do
    for fps in $rates; do
        for busy in 0 1; do
            read -r median p10 p90 p99 frames cpu main < <(measure "$where" "$fps" "$busy")
            printf '%-5s %-5s %-10s %12s %10s %10s %10s %8s %14s %12s\n' "$where" "$fps" "$([ "$busy" = 1 ] && echo busy-wait || echo sleep)" \
                "$median" "$p10" "$p90" "$p99" "$frames" "$cpu" "$main"
        done
    done
done
