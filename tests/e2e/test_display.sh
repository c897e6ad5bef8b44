#!/usr/bin/env bash
# The game on the screen: full screen and windowed at 1024 x 768, the
# composed play-field background, ESC ending it with status 0, the files it
# leaves and the sound device it opened.
source "$(dirname "$0")/lib.sh" "$1"
e2e_need_data

# check_run MODE [options...]
check_run() {
    local mode=$1
    shift
    e2e_clear_work
    e2e_copy_run_files
    local inputs
    inputs="$(cd "$E2E_WORK" && ls -A)"
    game_start "$@"
    wait_for_game_window 30 "$mode"
    expect_eq "$(echo "$GAME_WINDOW" | awk '{print $4}')" "1024x768+0+0" "$mode window geometry"

    # The composed background: the plates, the side panel and the bin front
    # drawn from the sprite sheet give a picture of many colours; the side
    # panel (copied opaquely onto the background) and the heading plate
    # stand where they belong.
    wait_for_picture 30 6 "$mode"
    local shot="$PICTURE"
    region_drawn "$shot" 271x414+700+210 || e2e_fail "$mode: the side panel is empty"
    region_drawn "$shot" 280x120+700+30 || e2e_fail "$mode: the heading plate is missing"
    region_drawn "$shot" 404x110+222+628 || e2e_fail "$mode: the bin front is missing"

    game_running || e2e_fail "$mode: the game ended by itself"
    if [ "$mode" = windowed ]; then
        xdotool mousemove 512 384 windowfocus --sync "$(xdotool search --onlyvisible --class allegro | head -1)" 2>/dev/null || true
    fi
    send_keys Escape
    game_wait_exit 20
    expect_eq "$GAME_STATUS" 0 "$mode: status after ESC"

    # An orderly end writes zwonk.cfg with all three sections.
    # shellcheck disable=SC2086
    expect_only_files $inputs zwonk.cfg
    for section in misc sound keys; do
        grep -q "^\[$section\]" "$E2E_WORK/zwonk.cfg" || e2e_fail "$mode: zwonk.cfg has no [$section]"
    done
    grep -q '^left = 82$' "$E2E_WORK/zwonk.cfg" || e2e_fail "$mode: zwonk.cfg does not bind left to 82"
    # The sound went through the ALSA device of the test's HOME.
    [ -f "$E2E_SOUND" ] || e2e_fail "$mode: the game did not open the sound device"
    e2e_pass "$mode: window $GAME_WINDOW, $(colour_count "$shot") colours, status 0"
}

check_run fullscreen
check_run windowed --windowed
