#!/usr/bin/env bash
# Whole-process measure of the real game under an Xvfb of its own: the
# interval between presented frames and the share of one core the game uses
# (the whole process and its main thread) and the X server uses, per second
# of wall time, with the normal idle call (which sleeps until something is
# due) and with ZWONK_BUSY_WAIT=1 (the idle call busy-waits: the baseline),
# in the cases:
#
#   menu     the main menu, its first ZWONK_BENCH_SECONDS (at most 10 s)
#   attract  the main menu left alone afterwards: its attract cycle (high
#            scores, the scoring demonstration, the credit plate)
#   game     a mission game chosen in the menu with keys
#
# and for each way of presenting in ZWONK_BENCH_PRESENT (default
# "converter library"): the game's converter through X shared memory
# (converter), through a plain put (put), Allegro's own 8-bit screen and
# conversion (library, the way before the converter). Each figure is the
# median of ZWONK_BENCH_RUNS runs (default 3).
#
#   bench/frame_pacing.sh [RUN_DIR]
#
# ZWONK_BENCH_FPS (default "20") lists the frame rates to measure, written to
# the FPS entry of zwonk.cfg; ZWONK_BENCH_CASES (default "menu game") the
# cases ("menu" measures the attract cycle too when ZWONK_BENCH_ATTRACT is
# the seconds to measure it, default 20; 0 leaves it out);
# ZWONK_BENCH_LOAD (default 0) the number of other processes kept busy on
# the cores; ZWONK_BENCH_SECONDS (default 10) is the length of each measure.
# The game logs the time of every presentation to the file named by
# ZWONK_FRAME_LOG.
source "$(dirname "${BASH_SOURCE[0]}")/bench_lib.sh" frame_pacing "$@"
rates="${ZWONK_BENCH_FPS:-20}"
seconds="${ZWONK_BENCH_SECONDS:-10}"
load="${ZWONK_BENCH_LOAD:-0}"
presents="${ZWONK_BENCH_PRESENT:-converter library}"
runs="${ZWONK_BENCH_RUNS:-3}"
cases="${ZWONK_BENCH_CASES:-menu game}"
attract="${ZWONK_BENCH_ATTRACT:-20}"
warmup=2
menu_seconds=$((seconds < 10 ? seconds : 10))

# Microseconds of the monotonic clock, the clock of the game's frame log.
monotonic_us() {
    python3 -c 'import time; print(int(time.monotonic() * 1e6))'
}

# Nanoseconds of CPU time of the main thread alone (the rest is the
# library's background threads and the game's own).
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
bench_cleanup_hooks+=(stop_loaders)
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

# pacing LOG FROM TO: "median p99 frames" of the intervals between the
# presentations logged between the two moments (monotonic microseconds).
pacing() {
    awk -v from="$2" -v to="$3" '$1 >= from && $1 <= to {if (prev) print ($1 - prev) / 1000; prev = $1}' "$1" |
        sort -n | awk '{v[NR] = $1} END {
            if (NR == 0) {print "- - 0"; exit}
            p99 = int(NR * 0.99); if (p99 < 1) p99 = 1
            printf "%.2f %.2f %d\n", v[int((NR + 1) / 2)], v[p99], NR}'
}

# stretch NAME SECONDS: measures the running game for the time and notes
# "NAME from to cpu main xvfb" in $tmp/stretches.
stretch() {
    local from_us to_us c0 m0 x0 t0 c1 m1 x1 t1
    from_us="$(monotonic_us)"
    c0="$(cpu_ns "$game")"
    m0="$(main_ns "$game")"
    x0="$(cpu_ns "$XVFB_PID")"
    t0="$(date +%s%N)"
    sleep "$2"
    c1="$(cpu_ns "$game")"
    m1="$(main_ns "$game")"
    x1="$(cpu_ns "$XVFB_PID")"
    t1="$(date +%s%N)"
    to_us="$(monotonic_us)"
    echo "$1 $from_us $to_us $(share "$c0" "$c1" "$t0" "$t1") $(share "$m0" "$m1" "$t0" "$t1") $(share "$x0" "$x1" "$t0" "$t1")" >>"$tmp/stretches"
}

# measure WHERE FPS PRESENT BUSY: one run of the game (WHERE menu: the menu
# and its attract cycle; game: a mission game); prints a line
# "case median p99 frames cpu main xvfb" for each stretch measured.
measure() {
    local where=$1 fps=$2 present=$3 busy=$4 work="$tmp/work-$1-$2-$3-$4"
    local log="$work/frames.log" mode=""
    case "$present" in put) mode=put ;; library) mode=library ;; esac
    rm -rf "$work" "$tmp/stretches"
    bench_game_start "$work" "$(printf '[misc]\nFPS = %s\nlanguage = 0\n' "$fps")" \
        ZWONK_FRAME_LOG="$log" ZWONK_BUSY_WAIT="$busy" ZWONK_PRESENT="$mode"
    sleep "$warmup"
    kill -0 "$game" 2>/dev/null || { echo "frame_pacing: the game ended early" >&2; exit 1; }
    past_intro
    if [ "$where" = game ]; then
        start_mission
        stretch game "$seconds"
    else
        stretch menu "$menu_seconds"
        # The attract cycle begins once the menu has been left alone for 10 s.
        if [ "$attract" -gt 0 ]; then
            sleep 1
            stretch attract "$attract"
        fi
    fi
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
    local name from to cpu main xvfb
    while read -r name from to cpu main xvfb; do
        echo "$name $(pacing "$log" "$from" "$to") $cpu $main $xvfb"
    done <"$tmp/stretches"
}

echo "other busy processes: $load; each figure the median of $runs runs"
printf '%-8s %-4s %-10s %-10s %12s %9s %7s %10s %12s %8s\n' case FPS present idle "median (ms)" "p99 (ms)" frames "game CPU" "main thread" Xvfb
for where in $cases; do
    for fps in $rates; do
        for present in $presents; do
            for busy in 0 1; do
                rm -f "$tmp/results"
                for _ in $(seq "$runs"); do
                    measure "$where" "$fps" "$present" "$busy" >>"$tmp/results"
                done
                while read -r name; do
                    # shellcheck disable=SC2046  # the runs' figures, one a word
                    col() { median $(awk -v n="$name" -v c="$1" '$1 == n {print $c}' "$tmp/results"); }
                    printf '%-8s %-4s %-10s %-10s %12s %9s %7s %10s %12s %8s\n' "$name" "$fps" "$present" \
                        "$([ "$busy" = 1 ] && echo busy-wait || echo sleep)" \
                        "$(col 2)" "$(col 3)" "$(col 4)" "$(col 5)" "$(col 6)" "$(col 7)"
                done < <(awk '{print $1}' "$tmp/results" | sort -u -r)
            done
        done
    done
done
