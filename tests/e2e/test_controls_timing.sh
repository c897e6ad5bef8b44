#!/usr/bin/env bash
# The controls and the frame pacing measured in the real binary, whose idle
# call sleeps between the moments it has something to do. The game logs every
# change of the paddle (ZWONK_PADDLE_LOG: monotonic microseconds, lane, tiles
# on the paddle) and every presented frame (ZWONK_FRAME_LOG). Held, a move key
# moves the paddle at once and then every 131 ms; the drop key, held with it,
# drops 181 ms after the last move and every 181 ms after that while tiles
# are left (all actions share one key-repeat timer); each within 2 ms. At
# FPS 20 a frame is presented 51 ms after the last, as the frame counter must
# exceed the 50 ms period.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data

PADDLE_LOG="$E2E_TMP/paddle.log"
FRAME_LOG="$E2E_TMP/frames.log"
e2e_copy_run_files
printf '[misc]\nFPS = 20\nlanguage = 0\n' >"$E2E_WORK/zwonk.cfg"
export ZWONK_PADDLE_LOG="$PADDLE_LOG" ZWONK_FRAME_LOG="$FRAME_LOG"
game_start --windowed --seed 7
wait_for_game_window 20 windowed
focus_game_window
intro_pass e 60
# The program starts at the main menu: a mission game is chosen there; the
# waiting panel before the mission goes on a key.
menu_start_game 1
start_mission Return

# The last logged state: "lane tiles".
paddle_now() {
    tail -n 1 "$PADDLE_LOG" 2>/dev/null | awk '{print $2, $3}'
}

# hold SECONDS KEY...: holds the keys together for the time.
hold() {
    local t=$1 k down="" up=""
    shift
    for k in "$@"; do
        down="$down keydown $k"
        up="keyup $k $up"
    done
    # shellcheck disable=SC2086
    xdotool $down
    sleep "$t"
    # shellcheck disable=SC2086
    xdotool $up
}

# The paddle starts in lane 3. Right to lane 5, Left to lane 1, Right back
# to lane 3 (a press moves at once, each 131 ms held one lane more); a second
# between the holds.
wait_paddle() {
    local deadline=$(($(now_ms) + 3000))
    while [ "$(paddle_now | awk '{print $1}')" != "$1" ]; do
        [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "the paddle is not in lane $1 (log: $(tail -n 3 "$PADDLE_LOG" | tr '\n' ';'))"
        sleep 0.02
    done
}
wait_paddle 3
sleep 1.5   # past the first moments of the game
hold 0.2 Right
wait_paddle 5
sleep 1.1
hold 0.45 Left
wait_paddle 1
sleep 1.1
hold 0.2 Right
wait_paddle 3

# Standing in its lane the paddle catches a tile now and then (a game lost
# to misses ends it); the accel key (Down) held meanwhile brings the tiles
# faster. Once it holds one, Left
# and Up (drop) are held together: the moves towards lane 1 come first, then
# the drop. A tile caught just before the game was lost is gone before it can
# be dropped: then the paddle goes back to lane 3 and waits for the next.
# A game lost meanwhile brings back the main menu (through the high-score
# display): then a new mission game is started there.
dropped=0
deadline=$(($(now_ms) + 75000))
while [ "$dropped" = 0 ]; do
    xdotool keydown Down
    look_at=$(($(now_ms) + 3000))
    while :; do
        read -r lane tiles <<<"$(paddle_now)"
        [ "${tiles:-0}" -ge 1 ] && [ "$lane" -ge 2 ] && break
        if ! game_running || [ "$(now_ms)" -ge "$deadline" ]; then
            xdotool keyup Down
            game_running || e2e_fail "the program ended while waiting for tiles on the paddle"
            e2e_fail "no tile dropped within 75 s (log: $(tail -n 3 "$PADDLE_LOG" | tr '\n' ';'))"
        fi
        if [ "$(now_ms)" -ge "$look_at" ]; then
            if menu_shown "$(screenshot lost)"; then
                xdotool keyup Down
                menu_start_game 1
                start_mission Return
                xdotool keydown Down
            fi
            look_at=$(($(now_ms) + 3000))
        fi
        sleep 0.01
    done
    xdotool keyup Down
    sleep 1.1   # a new run of actions
    before=$(wc -l <"$PADDLE_LOG")
    hold "$(awk -v l="$lane" 'BEGIN { printf "%.3f", 0.131 * (l - 1) + 0.181 + 0.1 }')" Left Up
    sleep 0.3
    tail -n +"$((before + 1))" "$PADDLE_LOG" | awk -v t="$tiles" '$3 < t { found = 1 } END { exit !found }' && dropped=1
    if [ "$dropped" = 0 ]; then
        sleep 1.1
        [ "$(paddle_now | awk '{print $1}')" = 1 ] && hold 0.2 Right
    fi
done

# The actions: "time kind" with kind move or drop (a tile caught raises the
# count and is no action).
actions="$(awk '
    NR == 1 { lane = $2; tiles = $3; next }
    { kind = "" }
    $2 != lane { kind = "move" }
    $3 < tiles { kind = "drop" }
    kind != "" { printf "%.0f %s\n", $1, kind }
    { lane = $2; tiles = $3 }' "$PADDLE_LOG")"
[ -n "$actions" ] || e2e_fail "no paddle action logged"
echo "$actions" >"$E2E_OUTPUT/actions.txt"
# ESC held abandons the game and brings back the main menu (where a game
# lost meanwhile has gone already); ESC there ends the program and the frame
# log is written.
presses=0
while game_running && [ "$presses" -lt 6 ]; do
    presses=$((presses + 1))
    hold_key Escape 1.5
    deadline=$(($(now_ms) + 3000))
    while game_running && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
done
game_wait_exit 10
[ -s "$FRAME_LOG" ] || e2e_fail "no frame log written"

# Intervals between consecutive actions while a key was held: the first
# action of each hold starts a new run (more than a second after the last).
# The loop applies the keys after its frame, so an action falls due while a
# frame is presented and composed waits for them (about 2.5 ms here): late
# by more than 2 ms, it counts when a presentation began within 4 ms before
# it and it is no more than 4 ms late.
report="$( (sed 's/^/F /' "$FRAME_LOG"; awk '{ print "A " $0 }' <<<"$actions") | awk '
    $1 == "F" { starts[++frames] = $3; next }
    {
        t = $2; kind = $3
        if (n_actions++ && (t - prev) < 1000000) {
            ms = (t - prev) / 1000
            want = (kind == "drop") ? 181 : 131
            n[want]++
            d = ms - want
            if (d > 2 || d < -2) {
                framed = 0
                for (i = frames; i > 0 && starts[i] > t - 4000; i--)
                    if (starts[i] <= t) framed = 1
                if (framed && d > 0 && d <= 4) late = late sprintf(" %s:%.2f", kind, ms)
                else bad = bad sprintf(" %s after %.2f ms (want %d)", kind, ms, want)
            }
            list = list sprintf(" %s:%.2f", kind, ms)
        }
        prev = t
    }
    END { printf "%d %d|%s|%s|%s\n", n[131], n[181], bad, list, late }')"
IFS='|' read -r counts bad list late <<<"$report"
read -r moves drops <<<"$counts"
[ -z "$bad" ] || e2e_fail "actions off their moment by more than 2 ms:$bad (all:$list)"
[ "$moves" -ge 5 ] || e2e_fail "only $moves timed moves (all:$list)"
[ "$drops" -ge 1 ] || e2e_fail "no timed drop (all:$list)"

# The frame log holds, per frame, the moment it was on the screen and the
# moment its presentation began. The frame counter starts after a frame is on
# the screen, and the next presentation begins when it exceeds the 50 ms
# period: the median of that time is within 1 ms of 51 ms. The interval
# between frames adds the presentation's own time.
median_of() {
    awk -v c="$1" 'NR > 20 { print ($c - prev) / 1000 } { prev = $1 }' "$FRAME_LOG" | sort -n |
        awk '{ v[NR] = $1 } END { printf "%.2f", v[int((NR + 1) / 2)] }'
}
gap="$(median_of 2)"
interval="$(median_of 1)"
awk -v m="$gap" 'BEGIN { exit !(m >= 51 && m <= 52) }' ||
    e2e_fail "median time from a frame on the screen to the next presentation $gap ms, expected 51-52 ms"
e2e_pass "moves and drops on their moment within 2 ms:$list${late:+ (behind a frame:$late)}; the next presentation $gap ms after a frame (median), frames every $interval ms"
