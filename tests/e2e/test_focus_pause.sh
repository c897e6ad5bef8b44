#!/usr/bin/env bash
# A mission game pauses when its window loses the keyboard focus to another
# window (a second X client of the tests' own takes it): the pause panel is
# shown and the ramp stands still, also once the focus is back; the right
# cursor key goes on, and the tiles come down again.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data
reference_make
[ -x "$E2E_X_CLIENT" ] || e2e_fail "no x_client program at $E2E_X_CLIENT"

# Where the pause panel stands once it has flown to its corner: frame
# (52, 510), 210 x 280, the screen 50 up and left.
PAUSE_PANEL="200x200+10+470"

# pause_shown FILE: true when most of the pause panel's place differs from
# the empty play field (only the backdrop's particles fly there otherwise).
pause_shown() {
    [ "$(empty_diffs "$1" "$PAUSE_PANEL")" -gt 20000 ]
}

# wait_for_pause SECONDS NAME: screenshots until the pause panel is shown.
wait_for_pause() {
    local deadline=$(($(now_ms) + $1 * 1000)) shot
    while [ "$(now_ms)" -lt "$deadline" ]; do
        game_running || e2e_fail "the game ended before the pause"
        shot="$(screenshot "$2")"
        pause_shown "$shot" && return 0
        sleep 0.1
    done
    e2e_fail "no pause panel within $1 s (test-output/$E2E_NAME/$2.png)"
}

e2e_copy_run_files
e2e_config_language 0
game_start --seed 7 --windowed
wait_for_game_window 20 windowed
focus_game_window
intro_pass e 60
menu_start_game 1
start_mission Return
pause_shown "$(screenshot playing)" && e2e_fail "a pause panel before the focus went away"

# Another window takes the focus.
"$E2E_X_CLIENT" focus 60 >"$E2E_TMP/x_client.out" &
CLIENT=$!
deadline=$(($(now_ms) + 5000))
until grep -q '^focused' "$E2E_TMP/x_client.out"; do
    [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "the second X client did not take the focus"
    sleep 0.05
done
wait_for_pause 5 paused
# The panel opens and flies to its corner in 1.2 s; then nothing moves.
sleep 1.5
ramp_moves 2 away && e2e_fail "the ramp moves with the focus away"

# The focus back does not end the pause.
kill "$CLIENT" 2>/dev/null || true
wait "$CLIENT" 2>/dev/null || true
focus_game_window
sleep 0.5
ramp_moves 2 back && e2e_fail "the ramp moves with the focus back, before a key"
pause_shown "$(screenshot back)" || e2e_fail "the pause panel went with the focus back"

# The pause's key goes on.
hold_key Right 0.2
ramp_moves 10 resumed || e2e_fail "the tiles did not come down again after the right cursor key"
pause_shown "$(screenshot resumed)" && e2e_fail "the pause panel is still shown after the right cursor key"
e2e_pass "losing the focus pauses the game until the pause's key"
