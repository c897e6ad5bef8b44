#!/usr/bin/env bash
# A mission game in the real binary, played with keys sent by xdotool: a key
# sends the waiting panel away and the mission starts, the goal strip and the drop-allowance lights are shown, the paddle follows the
# bound keys, P pauses (the ramp stands still) and Right resumes, a caught
# tile dropped into the bin lies there, and ESC (pause, then abandon) goes
# back to the main menu, where ESC ends the program with status 0.
# Screenshots go to test-output/test_play_mission/.
#
# Everything is measured against the empty play field of frame_reference:
# the paddle is where its lane's strip differs from it, a tile is coming
# where the lower ramp does, a tile lies in the bin where a cell does.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data
reference_make

# Screen regions: the foot of each lane's ramp, where a tile is about to
# reach the paddle (above the lights, which flash after a miss), and the
# stretch above it.
near_box() { echo "65x60+$((262 + 65 * ($1 - 1)))+220"; }
far_box() { echo "65x50+$((262 + 65 * ($1 - 1)))+170"; }

# move_paddle FROM TO: one hold of the key that moves the paddle the whole
# way (one lane at once, then one about every 131 ms while held).
move_paddle() {
    local n=$(($2 - $1)) key=Right
    if [ "$n" -lt 0 ]; then
        n=$((-n))
        key=Left
    fi
    [ "$n" -gt 0 ] && hold_key "$key" "$(awk -v n="$n" 'BEGIN { printf "%.3f", 0.131 * (n - 1) + 0.06 }')"
    return 0
}

# wait_lane LANE SECONDS NAME: polls until the paddle stands in LANE.
wait_lane() {
    local deadline=$(($(now_ms) + $2 * 1000)) shot lane=""
    while [ "$(now_ms)" -lt "$deadline" ]; do
        shot="$(screenshot "$3")"
        lane="$(paddle_lane "$shot")"
        [ "$lane" = "$1" ] && return 0
        sleep 0.05
    done
    e2e_fail "the paddle is in lane '$lane', not $1, after $2 s (test-output/$E2E_NAME/$3.png)"
}

# ramp_still NAME: true when the upper ramp stays the same for 0.6 s
# within 4 s (a panel may still be flying over it at first).
ramp_still() {
    local deadline=$(($(now_ms) + 4000)) a b
    a="$(screenshot "$1-a")"
    while [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.6
        b="$(screenshot "$1-b")"
        [ "$(layer_region_diff "$a" "$b" ramp-upper "$RAMP_TOP")" = 0 ] && return 0
        cp "$b" "$a"
    done
    return 1
}

e2e_copy_run_files
inputs="$(cd "$E2E_WORK" && ls -A)"
e2e_config_language 1
game_start --windowed --seed 7
wait_for_game_window 20 windowed
expect_eq "$(echo "$GAME_WINDOW" | awk '{print $4}')" "1024x768+0+0" "window geometry (screen coordinates are window coordinates)"
focus_game_window
intro_pass d 60
# The program starts at the main menu: a mission game is chosen there.
menu_start_game 1

# The waiting panel before the first mission: a key starts it.
start_mission Return

# The start: the paddle in lane 3, the goal of mission 1 and three lights.
deadline=$(($(now_ms) + 10000))
while :; do
    shot="$(screenshot start)"
    if [ "$(paddle_lane "$shot")" = 3 ] && [ "$(layer_diff "$shot" goal-strip)" = 0 ] &&
        [ "$(layer_diff "$shot" allowance-strip)" = 0 ]; then
        break
    fi
    [ "$(now_ms)" -lt "$deadline" ] ||
        e2e_fail "no start picture with the paddle in lane 3, the goal strip and the lights within 10 s:" \
            "paddle lane $(paddle_lane "$shot"); $(frame_report "$shot")"
    sleep 0.05
done

# The paddle follows the keys: held left it goes to lane 1 and stops there
# (one lane about every 131 ms), a tap on right brings it to lane 2.
hold_key Left 0.45
wait_lane 1 3 left
hold_key Right 0.05
wait_lane 2 3 right

# P pauses: the tiles coming down the ramp stand still until Right.
ramp_moves 6 playing || e2e_fail "the tiles on the ramp do not move during play"
hold_key p 0.3
game_running || e2e_fail "the game ended on P"
# The pause panel opens and flies to its corner first (about 1.2 s), over the ramp.
ramp_still paused || e2e_fail "the ramp moves in the pause"
screenshot paused >/dev/null
# The pause reads Right once its panel has opened and flown to its corner:
# pressed until the ramp moves again.
deadline=$(($(now_ms) + 8000))
until { hold_key Right 0.05; ramp_moves 1 resumed; }; do
    [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "the ramp does not move again after Right ended the pause"
done

# Play by eye until a tile lies in the bin: go to the lane where a tile is
# nearest the paddle (or, with none near, where one is coming), and drop what
# the paddle holds when nothing is near. A tile lies in the bottom cell of a
# column when the cell differs from the empty bin in two screenshots in a row.
# Screenshots of the loop are uncompressed, for speed; the last is kept.
boxes=""
for c in 1 2 3 4 5; do boxes="$boxes $(place cell "$c" 5)"; done
for l in 1 2 3 4 5; do boxes="$boxes $(near_box "$l")"; done
for l in 1 2 3 4 5; do boxes="$boxes $(far_box "$l")"; done
for l in 1 2 3 4 5; do boxes="$boxes $(place paddle "$l")"; done
# The lane (1-5) whose region of group G (0 cells, 1 near, 2 far, 3 paddle)
# differs most from the empty field, by more than MIN pixels; else 0.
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
deadline=$(($(now_ms) + 45000))
landed=0
resting=""
shot="$E2E_TMP/play.miff"
while :; do
    if [ "$(now_ms)" -ge "$deadline" ]; then
        convert "$shot" "$E2E_OUTPUT/play.png"
        e2e_fail "no tile lay in the bin after 45 s of play (test-output/$E2E_NAME/play.png)"
    fi
    game_running || e2e_fail "the game ended during play"
    import -window root "$shot" || e2e_fail "no screenshot of $DISPLAY"
    # shellcheck disable=SC2086
    read -r -a d <<<"$(empty_diffs "$shot" $boxes)"
    filled=""
    for c in 1 2 3 4 5; do
        [ "${d[$((c - 1))]}" -gt 1000 ] && filled="$filled $c"
    done
    for c in $filled; do
        case " $resting " in *" $c "*) landed=$c ;; esac
    done
    resting="$filled"
    [ "$landed" = 0 ] || break
    lane="$(most_in 3 100)"
    near="$(most_in 1 150)"
    if [ "$near" = 0 ]; then
        hold_key Up 0.2
        target="$(most_in 2 100)"
    else
        target=$near
    fi
    if [ "$lane" != 0 ] && [ "$target" != 0 ]; then
        move_paddle "$lane" "$target"
    fi
done
shot="$(screenshot tile-in-bin)"

# The goal strip is unchanged (one tile makes no zwonk) and the lights are
# still shown.
expect_eq "$(layer_diff "$shot" goal-strip)" 0 "pixels of the goal strip unlike the start"
region_drawn "$shot" "$(place layer allowance-strip)" || e2e_fail "the drop-allowance lights are gone"

# ESC held abandons the game and brings back the main menu; ESC there ends
# the program.
game_abandon
menu_quit
game_wait_exit 10
expect_eq "$GAME_STATUS" 0 "status after ESC in the pause"
# shellcheck disable=SC2086
expect_only_files $inputs zwonk.cfg zwonk.hgh
# The clicks of the tiles coming down and the landing went to the sound
# device: the captured stream (unsigned 16-bit, silence 32768) is not silence.
sound_samples=$(od -An -tu2 -v -w2 "$E2E_SOUND" 2>/dev/null | awk '$1 != 32768 { n++ } END { print n + 0 }')
[ "$sound_samples" -gt 10000 ] || e2e_fail "the captured sound is silent ($sound_samples samples off silence)"
e2e_pass "game chosen in the menus, paddle followed the keys, P paused, a tile lay in column $landed of the bin, ESC abandoned it and ended the program from the menu with status 0"
