#!/usr/bin/env bash
# The README's screenshots, taken from the real game under a private Xvfb:
# the main menu, a mission in play, the tally of an accomplished mission, a
# zwonker game and the high-score tables; besides them the briefing before
# the first mission and a name being typed into the high-score table. The
# game runs in a fresh temporary working directory with a zwonk.cfg naming
# the language (SHOTS_LANGUAGE: 0 English, the default, 1 German) and a
# prepared zwonk.hgh, and
# is driven with keys as a player drives it (the helpers of tests/e2e/lib.sh:
# every key is pressed again until the screen shows it was taken, every wait
# has a deadline). The first mission is played by eye: the paddle catches the
# tiles and drops each colour into a column of its own until the two
# verticals stand.
#
#   bash scripts/screenshots.sh [RUN_DIR [OUT_DIR]]
#
# RUN_DIR is the run folder of a build (default build/run), OUT_DIR where the
# pictures go (default docs/): NAME.png, 1024 x 768 with an 8-bit palette.
# SHOTS_SEED chooses the seed (default 7). Pictures of the play depend on
# the moment every key arrives: each run gives slightly different ones.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUN="${1:-$ROOT/build/run}"
OUT="$(mkdir -p "${2:-$ROOT/docs}" && cd "${2:-$ROOT/docs}" && pwd)"
SEED="${SHOTS_SEED:-7}"
LANGUAGE="${SHOTS_LANGUAGE:-0}"
# The answer to the language prompt, should it come.
LANGUAGE_KEY=$([ "$LANGUAGE" = 1 ] && echo d || echo e)
set -- "$RUN" "$(dirname "$RUN")/tests/frame_reference"
# shellcheck source=../tests/e2e/lib.sh
source "$ROOT/tests/e2e/lib.sh" "$@"
e2e_need_data
reference_make

# keep SHOT NAME: the screenshot in OUT_DIR with a palette (the game draws
# in 256 colours, so nothing is lost).
keep() {
    convert "$1" -depth 8 -colors 256 PNG8:"$OUT/$2.png"
    echo "shots: $OUT/$2.png"
}

# A prepared high-score file: version 5, thirty names of ten characters,
# thirty scores and thirty second values (the mission reached; 0 shows
# nothing), 32-bit little endian.
write_high_scores() {
    local names=(ZOPPEL KIRRIN MABBO TUFFEL WENZLA PIRKO NUDLA FRAXI OMBEL LUPSI)
    local t r
    {
        printf '\005'
        for t in 0 1 2; do
            for r in 0 1 2 3 4 5 6 7 8 9; do
                printf '%-10.10s' "${names[$(((r + 3 * t) % 10))]}"
            done
        done
        for t in 0 1 2; do
            for r in 0 1 2 3 4 5 6 7 8 9; do
                le32 $(((9000 - 800 * r) * (t + 1)))
            done
        done
        for t in 0 1 2; do
            for r in 0 1 2 3 4 5 6 7 8 9; do
                if [ "$t" = 0 ]; then le32 $((14 - r)); else le32 0; fi
            done
        done
    } >"$E2E_WORK/zwonk.hgh"
    expect_eq "$(stat -c %s "$E2E_WORK/zwonk.hgh")" 541 "size of the prepared zwonk.hgh"
}
le32() {
    # shellcheck disable=SC2059  # the format is made of the four bytes' octal escapes
    printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))\\$(printf %03o $((($1 >> 16) & 255)))\\$(printf %03o $((($1 >> 24) & 255)))"
}

# settled SECONDS NAME: a screenshot once two taken 0.3 s apart agree in the
# region (a panel has finished opening); the last one when the time is up.
settled() {
    local deadline=$(($(now_ms) + $1 * 1000)) a b
    a="$(screenshot "$2-a")"
    while [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.3
        b="$(screenshot "$2-b")"
        [ "$(diff_count "$a" "$b" "${3:-350x370+300+140}")" -lt 50 ] && break
        cp "$b" "$a"
    done
    echo "$b"
}

# From the start to the main menu: the language's key (its answer, should
# the language be asked) until the loading screen and the intro have passed.
to_menu() {
    intro_pass "$LANGUAGE_KEY" 90
}

# A run of the game in the working directory, from its start to the main menu.
start_at_menu() {
    game_start --windowed --seed "$SEED"
    wait_for_game_window 20 windowed
    focus_game_window
    to_menu
    sleep 1
}


# --- Play by eye.

# The foot of each lane's ramp, where a tile is about to reach the paddle,
# and the stretch above it (as the end-to-end play test reads them).
near_box() { echo "65x60+$((262 + 65 * ($1 - 1)))+220"; }
far_box() { echo "65x50+$((262 + 65 * ($1 - 1)))+170"; }
# The top tile of the paddle's stack lies in the upper part of its strip,
# whatever the stack's height; an empty paddle leaves it black.
top_box() { echo "24x14+$((286 + 63 * ($1 - 1)))+317"; }
# The number of zwonks in the statistics column, and its colour (the
# backdrop's particles fly over it: only the digits' own pixels count).
ZWONKS_COUNT="40x14+110+706"
ZWONKS_COLOUR="#00FF41"
zwonks_digits() {
    convert "$1" -crop "$ZWONKS_COUNT" +repage -fill black +opaque "$ZWONKS_COLOUR" "$2"
}

move_paddle() {
    local n=$(($2 - $1)) key=Right
    if [ "$n" -lt 0 ]; then
        n=$((-n))
        key=Left
    fi
    [ "$n" -gt 0 ] && hold_key "$key" "$(awk -v n="$n" 'BEGIN { printf "%.3f", 0.131 * (n - 1) + 0.06 }')"
    return 0
}

# The lane (1-5) whose region of group G (0 near, 1 far, 2 paddle) differs
# most from the empty field, by more than MIN pixels; else 0.
most_in() {
    local g=$1 min=$2 best=0 i
    for i in 1 2 3 4 5; do
        if [ "${d[$((5 * g + i - 1))]}" -gt "$min" ]; then
            min=${d[$((5 * g + i - 1))]}
            best=$i
        fi
    done
    echo "$best"
}

# play_by_eye ZWONKS SECONDS: catches the tiles and drops every tile of the
# first colour seen into column 2, of the second into column 4, then 3, 1
# and 5 (any further colour where the paddle stands), until the statistics
# have counted ZWONKS zwonks; keeps a picture of the play after the fourth
# drop (PLAY_SHOT). Returns 1 after SECONDS when ZWONKS is above 0 (a game
# lost or too slow); with 0 it plays for SECONDS.
play_by_eye() {
    local want=$1 seconds=$2
    local deadline=$(($(now_ms) + seconds * 1000)) shot="$E2E_TMP/play.miff" boxes="" l
    local zwonks=0 drops=0 lane near colour column
    local -A columns=()
    local next_columns=(2 4 3 1 5)
    for l in 1 2 3 4 5; do boxes="$boxes $(near_box "$l")"; done
    for l in 1 2 3 4 5; do boxes="$boxes $(far_box "$l")"; done
    for l in 1 2 3 4 5; do boxes="$boxes $(place paddle "$l")"; done
    import -window root "$shot"
    zwonks_digits "$shot" "$E2E_TMP/zwonks-last.miff"
    PLAY_SHOT=""
    while [ "$want" = 0 ] || [ "$zwonks" -lt "$want" ]; do
        if [ "$(now_ms)" -ge "$deadline" ]; then
            [ "$want" = 0 ] && return 0
            echo "shots: no $want zwonks within $seconds s of play" >&2
            return 1
        fi
        game_running || e2e_fail "the game ended during play"
        import -window root "$shot" || e2e_fail "no screenshot of $DISPLAY"
        zwonks_digits "$shot" "$E2E_TMP/zwonks-now.miff"
        if [ "$(ae_count "$(compare -metric AE "$E2E_TMP/zwonks-last.miff" "$E2E_TMP/zwonks-now.miff" null: 2>&1 || true)" zwonks)" -gt 0 ]; then
            zwonks=$((zwonks + 1))
            cp "$E2E_TMP/zwonks-now.miff" "$E2E_TMP/zwonks-last.miff"
            continue
        fi
        # shellcheck disable=SC2086
        read -r -a d <<<"$(empty_diffs "$shot" $boxes)"
        lane="$(most_in 2 100)"
        [ "$lane" != 0 ] || continue
        colour="$(convert "$shot" -crop "$(top_box "$lane")" +repage -scale '1x1!' -depth 8 txt:- |
            sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
            awk '{ printf "%d%d%d", ($1 > 100), ($2 > 100), ($3 > 100) }')"
        if [ "$colour" != 000 ]; then
            if [ -z "${columns[$colour]:-}" ]; then
                columns[$colour]=${next_columns[${#columns[@]}]:-0}
            fi
            column=${columns[$colour]}
            [ "$column" != 0 ] || column=$lane
            if [ "$lane" = "$column" ]; then
                hold_key Up 0.1
                drops=$((drops + 1))
            else
                move_paddle "$lane" "$column"
            fi
            if [ -z "$PLAY_SHOT" ] && [ "$drops" -ge 4 ]; then
                PLAY_SHOT="$(screenshot in-play)"
            fi
            continue
        fi
        near="$(most_in 0 150)"
        [ "$near" != 0 ] || near="$(most_in 1 100)"
        [ "$near" = 0 ] || move_paddle "$lane" "$near"
    done
}

# leave_game: ESC until the pause panel stands in its corner, then ESC
# there until the main menu is back; each key pressed again only when the
# screen has not answered it within 3 s (an ESC too many would end the
# program from the menu).
PAUSE_PLACE="150x40+40+470"
leave_game() {
    local deadline=$(($(now_ms) + 30000)) shot answered
    until shot="$(screenshot pause)" && region_drawn "$shot" "$PAUSE_PLACE"; do
        [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "ESC opened no pause within 30 s (test-output/$E2E_NAME/pause.png)"
        send_keys Escape
        sleep 0.5
    done
    sleep 1.5
    while :; do
        [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "ESC in the pause brought no main menu within 30 s"
        send_keys Escape
        answered=$(($(now_ms) + 3000))
        while [ "$(now_ms)" -lt "$answered" ]; do
            game_running || e2e_fail "ESC in the pause ended the program"
            shot="$(screenshot leaving)"
            if menu_shown "$shot"; then
                # The menu reads its keys once its panel has opened.
                sleep 2
                return 0
            fi
            sleep 0.1
        done
    done
}

# --- The pictures.

e2e_copy_run_files
e2e_config_language "$LANGUAGE"
write_high_scores
game_start --windowed --seed "$SEED"
wait_for_game_window 20 windowed
focus_game_window
to_menu
sleep 1
keep "$(settled 5 menu)" main-menu

# Item 3 of the main menu: the three tables.
deadline=$(($(now_ms) + 20000))
while :; do
    [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "3 in the main menu showed no high scores within 20 s"
    send_keys 3
    menu_answered 1500 menu-left && break
done
sleep 1.5
keep "$(settled 5 high-scores 1024x768+0+0)" high-scores
# A key ends the display; the main menu comes back.
send_keys space
menu_wait 20 menu
sleep 2

# A zwonker game, chosen in the menus and played for a while.
menu_start_game 2
start_mission Return
play_by_eye 0 25
keep "$(screenshot zwonker)" zwonker
leave_game
menu_quit
game_wait_exit 10

# The mission game in a second run (the choice of mode reads its help line
# in the status line, which a game played before leaves written there).
# Mission 1, two verticals of two colours, is played by eye; a game lost
# by misses is started again in a new run, three times at most.
for attempt in 1 2 3; do
    start_at_menu
    menu_start_game 1
    [ "$attempt" -gt 1 ] || keep "$(settled 5 briefing)" briefing
    start_mission Return
    play_by_eye 2 90 && break
    [ "$attempt" -lt 3 ] || e2e_fail "mission 1 was not accomplished in three games"
    game_kill
done
[ -n "$PLAY_SHOT" ] && keep "$PLAY_SHOT" mission

# The tally: its panel moves to the left of the ramp; a picture once it has
# stood there for a moment. Its frame and rows light a fifth of the place
# left of the ramp; the backdrop's particles alone light a few hundredths.
TALLY_PLACE="200x300+10+150"
tally_shown() {
    local lit
    lit="$(convert "$1" -crop "$TALLY_PLACE" +repage -colorspace Gray -threshold 5% -format '%[fx:mean]' info:)"
    awk -v f="$lit" 'BEGIN { exit !(f > 0.12) }'
}
# The tally passes in a few seconds: screenshots in a row for up to 30 s
# until the panel has stood in its place for about a second (or has gone).
burst="$E2E_TMP/tally"
mkdir -p "$burst"
first=0
chosen=""
deadline=$(($(now_ms) + 30000))
for i in $(seq 1 400); do
    [ "$(now_ms)" -lt "$deadline" ] || break
    import -window root "$burst/$i.miff" || e2e_fail "no screenshot of $DISPLAY"
    if tally_shown "$burst/$i.miff"; then
        [ "$first" != 0 ] || first=$(now_ms)
        chosen="$burst/$i.miff"
        [ "$(($(now_ms) - first))" -lt 1200 ] || break
    elif [ "$first" != 0 ]; then
        break
    fi
done
[ -n "$chosen" ] || e2e_fail "no tally panel within 30 s"
keep "$chosen" tally

# Any key sends the waiting panel of mission 2 away; then the game is left.
start_mission Return
leave_game
menu_quit
game_wait_exit 10

# A name typed into the table: with a table of nothing but zero scores any
# lost game enters it. Nobody catches a tile; once the table with the ring
# of the missions is up, three letters are typed.
RING_X=70
RING_Y=455
RING_RGB="190 0 255"
{
    printf '\005'
    printf '.%.0s' $(seq 300)
    head -c 240 /dev/zero
} >"$E2E_WORK/zwonk.hgh"
start_at_menu
menu_start_game 1
start_mission Return
deadline=$(($(now_ms) + 90000))
until [ "$(pixel "$(screenshot waiting)" $RING_X $RING_Y)" = "$RING_RGB" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "no high-score table within 90 s"
    sleep 0.25
done
sleep 0.3
send_keys z o e
sleep 0.3
keep "$(screenshot name-entry)" name-entry
send_keys Return
sleep 0.5
send_keys space
menu_quit
game_wait_exit 10
