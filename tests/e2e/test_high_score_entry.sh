#!/usr/bin/env bash
# A name typed after a qualifying game in the real binary: zwonk.hgh starts
# with a mission table of nothing but zero scores, so any finished game
# enters at place 1. A mission game is chosen in the menus and Return starts
# its first mission; then nobody touches the keys, the tiles fall past the
# paddle and the game is lost; after the fanfare the table and the name field
# come up, "E2E" and Enter are typed, and the file then holds the name, the score
# of the lost game and mission 1. The main menu comes back, and ESC there
# ends the program.
# Screenshots go to test-output/test_high_score_entry/.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data

# The ring of the mission table, left of its inner ellipse (palette 35).
RING_X=70
RING_Y=455
RING_RGB="190 0 255"

e2e_copy_run_files
# Version 5, thirty names of ten full stops, thirty scores and thirty
# second values of 0.
{
    printf '\005'
    printf '.%.0s' $(seq 300)
    head -c 240 /dev/zero
} >"$E2E_WORK/zwonk.hgh"
expect_eq "$(stat -c %s "$E2E_WORK/zwonk.hgh")" 541 "size of the prepared zwonk.hgh"
inputs="$(cd "$E2E_WORK" && ls -A)"
e2e_config_language 1

game_start --windowed --seed 11
wait_for_game_window 20 windowed
focus_game_window
intro_pass d 60
# The program starts at the main menu: a mission game is chosen there.
menu_start_game 1
start_mission Return

# The game is lost by misses and the fanfare plays for 3 s: wait for the table.
deadline=$(($(now_ms) + 90000))
while :; do
    game_running || e2e_fail "the game ended before the high-score table appeared"
    shot="$(screenshot waiting)"
    [ "$(pixel "$shot" $RING_X $RING_Y)" = "$RING_RGB" ] && break
    [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "no high-score table within 90 s (test-output/$E2E_NAME/waiting.png)"
    sleep 0.25
done
sleep 0.3
screenshot entry-empty >/dev/null

send_keys e 2 e
sleep 0.3
typed="$(screenshot entry-typed)"
# The name field under the ring now differs from the empty one.
[ "$(diff_count "$E2E_TMP/entry-empty.png" "$typed" "400x60+50+520")" -gt 0 ] ||
    e2e_fail "the typed letters do not show in the name field"
od -An -c -j1 -N10 "$E2E_WORK/zwonk.hgh" | grep -q '?' ||
    e2e_fail "while the name is typed the file holds no placeholder row: $(od -An -c -j1 -N10 "$E2E_WORK/zwonk.hgh")"

send_keys Return
sleep 0.5
screenshot entry-done >/dev/null
name="$(dd if="$E2E_WORK/zwonk.hgh" bs=1 skip=1 count=10 2>/dev/null)"
expect_eq "$name" "E2E       " "name at place 1 of the mission table"
second="$(od -An -tu4 -j421 -N4 "$E2E_WORK/zwonk.hgh" | tr -d ' ')"
expect_eq "$second" 1 "mission of place 1"
score="$(od -An -tu4 -j301 -N4 "$E2E_WORK/zwonk.hgh" | tr -d ' ')"
old_place_two="$(dd if="$E2E_WORK/zwonk.hgh" bs=1 skip=11 count=10 2>/dev/null)"
expect_eq "$old_place_two" ".........." "place 2 (the old place 1)"
expect_eq "$(stat -c %s "$E2E_WORK/zwonk.hgh")" 541 "size of zwonk.hgh after the entry"

# A key ends the second display; the main menu comes back, and ESC there
# ends the program.
send_keys space
menu_quit
game_wait_exit 10
expect_eq "$GAME_STATUS" 0 "status after ESC in the main menu"
# shellcheck disable=SC2086
expect_only_files $inputs zwonk.cfg
e2e_pass "a lost game of $score points entered place 1 as 'E2E', in zwonk.hgh with mission 1"
