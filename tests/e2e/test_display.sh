#!/usr/bin/env bash
# The game on the screen: full screen, windowed and with the old video-mode
# switch (--fullscreen-mode, Allegro's own 8-bit screen) at 1024 x 768; the
# composed play field at the start of a mission game chosen in the menus,
# every layer where it belongs, pixel for pixel; ESC abandoning it and ESC
# in the main menu ending the program with status 0; the files it leaves
# and the sound device it opened.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data
reference_make

# Start attempts: the waiting panel before the first mission goes on a key;
# the picture is compared after it has flown away and before the first tile
# is dealt (about 2 s later); a machine too busy to take a screenshot by
# then gets another try.
ATTEMPTS=3

# frame_matches MODE: takes screenshots while the tiles-left counter still
# shows the full supply, until one matches the expected frame in every
# checked pixel. On a mismatch BEST_DIFF and BEST_SHOT hold the closest shot.
frame_matches() {
    local mode=$1 deadline=$(($(now_ms) + 12000)) seen=0 shot d next_press=0
    while [ "$(now_ms)" -lt "$deadline" ]; do
        game_running || e2e_fail "$mode: the game ended by itself"
        # A key typed before the panel waits for it is not looked for: press
        # until the play field shows without it.
        if [ "$(now_ms)" -ge "$next_press" ]; then
            send_keys Return
            next_press=$(($(now_ms) + 1500))
        fi
        shot="$(screenshot "$mode")"
        if [ "$(layer_diff "$shot" tiles-left)" = 0 ]; then
            seen=1
            d="$(frame_diff "$shot")"
            [ "$d" = 0 ] && return 0
            if [ -z "$BEST_DIFF" ] || [ "$d" -lt "$BEST_DIFF" ]; then
                BEST_DIFF=$d
                BEST_SHOT="$E2E_TMP/best-$mode.png"
                cp "$shot" "$BEST_SHOT"
            fi
        elif [ "$seen" = 1 ]; then
            return 1   # the first tile has been dealt: the ramp has changed
        fi
        sleep 0.05
    done
    return 1
}

# check_run MODE [options...]
check_run() {
    local mode=$1 attempt inputs geometry override root
    shift
    BEST_DIFF=""
    BEST_SHOT=""
    for attempt in $(seq 1 "$ATTEMPTS"); do
        e2e_clear_work
        e2e_copy_run_files
        inputs="$(cd "$E2E_WORK" && ls -A)"
        e2e_config_language 1
        game_start --seed 7 "$@"
        wait_for_game_window 20 "$mode"
        geometry="$(echo "$GAME_WINDOW" | awk '{print $4}')"
        override="$(echo "$GAME_WINDOW" | awk '{print $3}')"
        if [ "$mode" = fullscreen ]; then
            # Full screen: a window that covers the whole screen (no window
            # manager here to give it the full-screen state).
            root="$(xdpyinfo | awk '/dimensions:/ {print $2}')"
            expect_eq "$root" 1024x768 "the screen of $DISPLAY"
            expect_eq "$geometry" "1024x768+0+0" "full-screen window geometry"
            expect_eq "$override" no "an ordinary window, for the window manager to show full screen"
            focus_game_window
        elif [ "$mode" = modeswitch ]; then
            # The library's full screen of a changed video mode (none can be
            # changed here): a window above everything, the screen's size.
            expect_eq "$geometry" "1024x768+0+0" "mode-switch window geometry"
            expect_eq "$override" yes "mode-switch window above all others"
        else
            expect_eq "${geometry%%+*}" 1024x768 "window size"
            expect_eq "$override" no "an ordinary window"
            focus_game_window
        fi
        intro_pass d 60
        # The program starts at the main menu: a mission game is chosen there.
        menu_start_game 1
        if frame_matches "$mode"; then
            break
        fi
        if [ "$attempt" = "$ATTEMPTS" ]; then
            [ -n "$BEST_SHOT" ] || e2e_fail "$mode: no screenshot showed the starting play field"
            cp "$BEST_SHOT" "$E2E_OUTPUT/$mode-best.png"
            e2e_fail "$mode: the start frame differs from the expected one in $BEST_DIFF pixels:" \
                "$(frame_report "$BEST_SHOT") (test-output/$E2E_NAME/$mode-best.png, diff-*.png)"
        fi
        echo "note: $mode: attempt $attempt: no screenshot matched before the first tile was dealt; again"
        game_kill
    done

    [ "$mode" = windowed ] && focus_game_window
    # ESC held abandons the game; ESC in the main menu then ends the program.
    game_abandon
    menu_quit
    game_wait_exit 20
    expect_eq "$GAME_STATUS" 0 "$mode: status after ESC"

    # The first start writes the default high-score tables; an orderly end
    # writes zwonk.cfg with all three sections.
    # shellcheck disable=SC2086
    expect_only_files $inputs zwonk.cfg zwonk.hgh
    for section in misc sound keys; do
        grep -q "^\[$section\]" "$E2E_WORK/zwonk.cfg" || e2e_fail "$mode: zwonk.cfg has no [$section]"
    done
    grep -q '^left = 82$' "$E2E_WORK/zwonk.cfg" || e2e_fail "$mode: zwonk.cfg does not bind left to 82"
    # The sound went through the ALSA device of the test's HOME.
    [ -f "$E2E_SOUND" ] || e2e_fail "$mode: the game did not open the sound device"
    e2e_pass "$mode: window $GAME_WINDOW; $(layer_names | wc -l) layers, $(awk '$1 == "layer" {n += $7} END {print n}' "$E2E_REF/places.txt") pixels as expected; status 0"
}

check_run fullscreen
check_run windowed --windowed
check_run modeswitch --fullscreen-mode
