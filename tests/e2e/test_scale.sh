#!/usr/bin/env bash
# The scaled window: --scale 2 opens a 2048 x 1536 window in which every
# pixel of the 1024 x 768 frame is a 2 x 2 block; the start frame of a
# mission game, sampled back down to 1024 x 768, is the expected frame pixel
# for pixel. A private X server with a screen of that size, on which
# --scale 4 comes down to 2.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data
reference_make

OTHER_DISPLAY=$DISPLAY
OTHER_XVFB_PID=$XVFB_PID
OTHER_XVFB_LOG=$XVFB_LOG
scale_cleanup() {
    game_kill
    xvfb_stop
    DISPLAY=$OTHER_DISPLAY
    XVFB_PID=$OTHER_XVFB_PID
    XVFB_LOG=$OTHER_XVFB_LOG
    e2e_cleanup
}
trap scale_cleanup EXIT
XVFB_SCREEN=2048x1536x24 xvfb_start || e2e_fail "no private 2048 x 1536 Xvfb"

# The lib's picture checks look at 1024 x 768 screenshots: each screenshot
# is taken at 2048 x 1536 (kept as NAME-x2.png) and sampled down.
screenshot() {
    local big="$E2E_TMP/$1-x2.png" file="$E2E_TMP/$1.png"
    import -window root -depth 8 "$big" || e2e_fail "no screenshot of $DISPLAY"
    convert "$big" -sample 50% "$file"
    cp "$file" "$E2E_OUTPUT/$1.png"
    echo "$file"
}

# blocks_whole NAME: the 2048 x 1536 shot is its sampled picture doubled.
blocks_whole() {
    local big="$E2E_TMP/$1-x2.png" doubled="$E2E_TMP/$1-doubled.png"
    convert "$E2E_TMP/$1.png" -sample 200% "$doubled"
    diff_count "$big" "$doubled"
}

e2e_copy_run_files
e2e_config_language 1
game_start --seed 7 --scale 2
wait_for_game_window 20 windowed
expect_eq "$(echo "$GAME_WINDOW" | awk '{print $4}' | sed 's/+.*//')" 2048x1536 "window size with --scale 2"
expect_eq "$(echo "$GAME_WINDOW" | awk '{print $4}' | sed 's/^[^+]*//')" +0+0 "window place"
focus_game_window
intro_pass d 60
menu_start_game 1

# Return until the waiting panel has gone, then shots until one with the
# full supply matches the frame.
match_start_frame scaled scaled-x2.png ||
    e2e_fail "no 2x shot sampled down matched the start frame (best: ${BEST_DIFF:-none} pixels; test-output/$E2E_NAME/best-scaled-x2.png)"
cp "$E2E_TMP/scaled-x2.png" "$E2E_OUTPUT/scaled-x2.png"
expect_eq "$(blocks_whole scaled)" 0 "pixels of the 2x shot not in whole 2 x 2 blocks"
game_kill

# A scale too large for the screen comes down to the largest that fits,
# with one line on stderr saying so.
e2e_clear_work
e2e_copy_run_files
e2e_config_language 1
game_start --seed 7 --scale 4
wait_for_game_window 20 windowed
expect_eq "$(echo "$GAME_WINDOW" | awk '{print $4}' | sed 's/+.*//')" 2048x1536 "window size with --scale 4 on a 2048 x 1536 screen"
deadline=$(($(now_ms) + 5000))
until game_stderr | grep -q 'scale'; do
    [ "$(now_ms)" -lt "$deadline" ] || break
    sleep 0.1
done
expect_eq "$(game_stderr | grep -c 'scale')" 1 "lines on stderr about the scale"
expect_eq "$(game_stderr | grep 'scale')" "zwonk: --scale 4 is larger than the 2048 x 1536 screen: scale 2" "what stderr says"
e2e_pass "--scale 2: a 2048 x 1536 window, the start frame doubled pixel for pixel; --scale 4 comes down to 2"
