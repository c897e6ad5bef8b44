#!/usr/bin/env bash
# Full screen on today's large screens: under a window manager (openbox,
# started and stopped here) on private X servers of 2560 x 1600 and
# 3840 x 2160, the game's window covers the screen in the full-screen state,
# the screen's mode never changes, and the picture is the frame at scale 2,
# centred on black: the start frame of a mission game, cut out and sampled
# back down, is the expected frame pixel for pixel, each pixel a whole
# 2 x 2 block. Alt+Enter, in the main menu and in a game, gives a
# 1024 x 768 window showing the picture at scale 1, and Alt+Enter again the
# full screen. Without a window manager the window still covers the screen.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data
reference_make
command -v openbox >/dev/null || e2e_fail "no openbox (scripts/packages.txt)"
command -v xrandr >/dev/null || e2e_fail "no xrandr (scripts/packages.txt)"

OTHER_XVFB_PID=$XVFB_PID
OTHER_XVFB_LOG=$XVFB_LOG
WM_PID=""
wm_stop() {
    if [ -n "$WM_PID" ]; then
        kill "$WM_PID" 2>/dev/null || true
        wait "$WM_PID" 2>/dev/null || true
        WM_PID=""
    fi
}
fullscreen_cleanup() {
    game_kill
    wm_stop
    xvfb_stop
    XVFB_PID=$OTHER_XVFB_PID
    XVFB_LOG=$OTHER_XVFB_LOG
    e2e_cleanup
}
trap fullscreen_cleanup EXIT

# wm_start: openbox on the display, once it has taken the screen (it names
# itself on the root window).
wm_start() {
    local deadline=$(($(now_ms) + 15000))
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    WM_PID=$!
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$WM_PID" 2>/dev/null || e2e_fail "openbox ended: $(cat "$E2E_TMP/openbox.log")"
        [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "openbox did not take the screen within 15 s"
        sleep 0.05
    done
}

# The picture on the screen: SCALE and its place LEFT, TOP (set per screen).
# The lib's picture checks look at 1024 x 768 screenshots: each screenshot
# of the whole screen is kept as NAME-screen.png, the picture cut out of it
# as NAME-big.png and sampled down.
SCALE=1
LEFT=0
TOP=0
screenshot() {
    local whole="$E2E_TMP/$1-screen.png" big="$E2E_TMP/$1-big.png" file="$E2E_TMP/$1.png"
    import -window root -depth 8 "$whole" || e2e_fail "no screenshot of $DISPLAY"
    convert "$whole" -crop "$((1024 * SCALE))x$((768 * SCALE))+$LEFT+$TOP" +repage "$big"
    convert "$big" -sample "$((100 / SCALE))%" "$file"
    cp "$file" "$E2E_OUTPUT/$1.png"
    echo "$file"
}

# alt_enter: Alt held, Enter pressed and released, Alt released.
alt_enter() {
    xdotool keydown alt
    sleep 0.05
    hold_key Return 0.15
    sleep 0.05
    xdotool keyup alt
}

# window_state: "geometry full|-" of the game's window (its frame, where
# the window manager puts one around it).
window_state() {
    local id line state
    id="$(xdotool search --onlyvisible --class Zwonk 2>/dev/null | head -1)"
    [ -n "$id" ] || { echo "none"; return; }
    line="$(window_line "$(printf '0x%x' "$id")" | awk '{print $4}')"
    state="$(xprop -id "$id" _NET_WM_STATE 2>/dev/null)"
    case "$state" in *_NET_WM_STATE_FULLSCREEN*) echo "$line full" ;; *) echo "$line -" ;; esac
}

# wait_window_state WANTED SECONDS: until window_state prints WANTED
# (geometry matched as a pattern).
wait_window_state() {
    local deadline=$(($(now_ms) + $2 * 1000)) now
    while :; do
        game_running || e2e_fail "the game ended"
        now="$(window_state)"
        # shellcheck disable=SC2053
        [[ $now == $1 ]] && return 0
        [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "the game's window is '$now', not '$1', after $2 s"
        sleep 0.1
    done
}

# still_shown NAME: screenshots until the layers of the play field that do
# not move in a game stand as in the start frame, within 5 s.
still_shown() {
    local deadline=$(($(now_ms) + 5000)) shot layer bad
    while :; do
        shot="$(screenshot "$1")"
        bad=""
        for layer in heading-plate side-panel score-box; do
            [ "$(layer_diff "$shot" "$layer")" = 0 ] || bad="$bad $layer"
        done
        [ -z "$bad" ] && return 0
        [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "$1: these layers differ from the start frame:$bad (test-output/$E2E_NAME/$1.png)"
        sleep 0.2
    done
}

check_screen() {
    local size=$1 width=${1%x*} height=${1#*x} mode_before mode_after
    XVFB_SCREEN="${size}x24" xvfb_start || e2e_fail "no private $size Xvfb"
    # With no window manager to answer, the window still covers the screen.
    e2e_clear_work
    e2e_copy_run_files
    e2e_config_language 1
    game_start --seed 7
    wait_for_game_window 20 fullscreen
    expect_eq "$(echo "$GAME_WINDOW" | awk '{print $4}')" "${size}+0+0" "$size: the window with no window manager"
    game_kill
    wm_start
    mode_before="$(xrandr --current | awk '/\*/ {print $1, $2}')"
    SCALE=2
    LEFT=$(((width - 2048) / 2))
    TOP=$(((height - 1536) / 2))

    e2e_clear_work
    e2e_copy_run_files
    e2e_config_language 1
    game_start --seed 7
    wait_for_game_window 20 fullscreen
    wait_window_state "${size}+0+0 full" 10
    intro_pass d 60

    # The window and back in the main menu: the menu at scale 1 in a window
    # of 1024 x 768 (where the window manager puts it), then again full screen.
    alt_enter
    wait_window_state "1024x768+*+* -" 10
    local geometry
    geometry="$(window_state | awk '{print $1}')"
    SCALE=1
    LEFT="$(echo "$geometry" | cut -d+ -f2)"
    TOP="$(echo "$geometry" | cut -d+ -f3)"
    menu_wait 10 windowed-menu
    cp "$E2E_TMP/windowed-menu-screen.png" "$E2E_OUTPUT/$size-windowed.png"
    alt_enter
    wait_window_state "${size}+0+0 full" 10
    SCALE=2
    LEFT=$(((width - 2048) / 2))
    TOP=$(((height - 1536) / 2))
    menu_wait 10 menu-again-full

    # A mission game: shots until one with the full supply matches the frame.
    menu_start_game 1
    match_start_frame full full-screen.png ||
        e2e_fail "$size: no shot cut out and sampled down matched the start frame (best: ${BEST_DIFF:-none} pixels; test-output/$E2E_NAME/best-full-screen.png)"
    cp "$E2E_TMP/full-screen.png" "$E2E_OUTPUT/$size-full.png"
    # Whole 2 x 2 blocks, and black all around the picture.
    convert "$E2E_TMP/full.png" -sample 200% "$E2E_TMP/doubled.png"
    expect_eq "$(diff_count "$E2E_TMP/full-big.png" "$E2E_TMP/doubled.png")" 0 "$size: pixels not in whole 2 x 2 blocks"
    convert "$E2E_TMP/full-screen.png" -fill black -draw "rectangle $LEFT,$TOP $((LEFT + 2047)),$((TOP + 1535))" "$E2E_TMP/border.png"
    expect_eq "$(convert "$E2E_TMP/border.png" -format '%[max]' info:)" 0 "$size: the border around the picture is not black"

    # Alt+Enter in the game: the window shows the play field at scale 1
    # (the layers that stand still there), and again full screen at scale 2.
    alt_enter
    wait_window_state "1024x768+*+* -" 10
    geometry="$(window_state | awk '{print $1}')"
    SCALE=1
    LEFT="$(echo "$geometry" | cut -d+ -f2)"
    TOP="$(echo "$geometry" | cut -d+ -f3)"
    still_shown game-windowed
    alt_enter
    wait_window_state "${size}+0+0 full" 10
    SCALE=2
    LEFT=$(((width - 2048) / 2))
    TOP=$(((height - 1536) / 2))
    still_shown game-full

    mode_after="$(xrandr --current | awk '/\*/ {print $1, $2}')"
    expect_eq "$mode_after" "$mode_before" "$size: the screen's mode"
    game_abandon
    menu_quit
    game_wait_exit 20
    expect_eq "$GAME_STATUS" 0 "$size: status after ESC"
    wm_stop
    xvfb_stop
    e2e_pass "$size: full screen ${size}+0+0, scale 2 at $LEFT, $TOP on black, the frame pixel for pixel; Alt+Enter a 1024 x 768 window and back in the menu and in a game; mode $mode_after unchanged"
}

check_screen 2560x1600
check_screen 3840x2160
