#!/usr/bin/env bash
# A mission game lost in the real binary: nobody plays, the tiles fall past
# the paddle until the drop allowance is used up, the game ends and a new
# mission game starts with all its lights (no main menu yet). ESC then ends
# the program with status 0 and no saved game.
#
# Keys typed while a game ends (the lights flash, the failure panels show)
# or while a panel opens or flies away are not acted on: every key here is
# pressed again until the screen shows what it should have brought about.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data
reference_make

RAMP_TOP="400x68+226+100"

# ramp_moves SECONDS NAME: true when two screenshots in a row differ on the
# upper ramp within the time.
ramp_moves() {
    local deadline=$(($(now_ms) + $1 * 1000)) a b
    a="$(screenshot "$2-a")"
    while [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.1
        b="$(screenshot "$2-b")"
        [ "$(diff_count "$a" "$b" "$RAMP_TOP")" -gt 0 ] && return 0
        cp "$b" "$a"
    done
    return 1
}

e2e_copy_run_files
inputs="$(cd "$E2E_WORK" && ls -A)"
game_start --windowed --seed 11
wait_for_game_window 20 windowed
focus_game_window

# Return until the first mission has started: tiles come down the ramp.
deadline=$(($(now_ms) + 30000))
while :; do
    game_running || e2e_fail "the game ended before the first mission started"
    [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "no tiles came down the ramp within 30 s of pressing Return"
    hold_key Return 0.1
    ramp_moves 5 started && break
done

# Nobody plays: tiles are dealt (the tiles-left counter is no longer as at
# the start) and fall past the paddle until the game is lost; the next game
# shows the counter and all three lights as at the start again, twice in a
# row (a tile falling past the lights is not the start).
state=playing
same=0
deadline=$(($(now_ms) + 90000))
while [ "$state" != restarted ]; do
    game_running || e2e_fail "the program ended while the game was being lost"
    [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "no lost game and new start within 90 s (last state: $state)"
    shot="$(screenshot lights)"
    counter="$(layer_diff "$shot" tiles-left)"
    lights="$(layer_diff "$shot" allowance-strip)"
    if [ "$state" = playing ] && [ "$counter" -gt 0 ]; then
        state=dealing
    elif [ "$state" = dealing ] && [ "$counter" = 0 ] && [ "$lights" = 0 ]; then
        same=$((same + 1))
        [ "$same" -ge 2 ] && state=restarted
    else
        same=0
    fi
    sleep 0.2
done
screenshot new-game >/dev/null
ramp_moves 2 waiting && e2e_fail "the ramp moves in the waiting panel of the new game"

# ESC sends the waiting panel away and, held in the pause, abandons the game:
# the program ends. Pressed again until it has.
presses=0
deadline=$(($(now_ms) + 40000))
while game_running; do
    [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "the program still runs after $presses ESC presses"
    presses=$((presses + 1))
    hold_key Escape 1.5
    wait_until=$(($(now_ms) + 3000))
    while game_running && [ "$(now_ms)" -lt "$wait_until" ]; do sleep 0.05; done
done
game_wait_exit 10
expect_eq "$GAME_STATUS" 0 "status after ESC"
# shellcheck disable=SC2086
expect_only_files $inputs zwonk.cfg
e2e_pass "a lost game was followed by a new one; ESC ($presses presses) ended with status 0"
