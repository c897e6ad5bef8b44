#!/usr/bin/env bash
# Leaving without the menu: SIGTERM, SIGINT and SIGHUP end the program within
# a second as its orderly end would (zwonk.cfg written whole with the
# player's settings, the high-score file whole, no temporary file left), in
# a game and in the main menu; an X server that goes away under the game
# leaves no process of it behind.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data
reference_make

# signal_case SIGNAL WHERE [huge]: WHERE is "game" (a mission game in
# progress) or "menu" (the main menu); "huge" starts with a 20 MB zwonk.cfg.
signal_case() {
    local sig=$1 where=$2 size=${3:-} sent took group
    leaving_start "$where" "$size"
    group=$GAME_PID
    sent=$(now_ms)
    kill "-$sig" "$GAME_PID"
    while game_running && [ $(($(now_ms) - sent)) -lt 3000 ]; do
        sleep 0.02
    done
    took=$(($(now_ms) - sent))
    game_running && e2e_fail "SIG$sig in the $where: still running after $took ms"
    game_wait_exit 1
    [ "$took" -le 1000 ] || e2e_fail "SIG$sig in the $where: ended after $took ms"
    expect_eq "$GAME_STATUS" 0 "SIG$sig in the $where: status"
    expect_files_whole "SIG$sig in the $where"
    if [ "$size" = huge ]; then
        [ "$(stat -c %s "$E2E_WORK/zwonk.cfg")" -lt 4096 ] ||
            e2e_fail "SIG$sig with a huge zwonk.cfg: it is still $(stat -c %s "$E2E_WORK/zwonk.cfg") bytes"
        game_stderr | grep -q 'zwonk.cfg is larger than 64 KB' ||
            e2e_fail "SIG$sig with a huge zwonk.cfg: no word of it on stderr"
    fi
    # Nothing of the game is left: no message box, no other process.
    if pgrep -g "$group" >/dev/null; then
        e2e_fail "SIG$sig in the $where: processes left: $(pgrep -a -g "$group")"
    fi
    echo "ok: SIG$sig in the $where${size:+ with a $size zwonk.cfg}: ended in $took ms, status 0"
}

signal_case TERM game
signal_case INT menu
signal_case HUP game
signal_case TERM game huge

# The X server killed under a running game: a private server, so that the
# other tests' display stays.
x_server_lost() {
    local saved_display=$DISPLAY saved_pid=$XVFB_PID saved_log=$XVFB_LOG killed left group
    e2e_clear_work
    e2e_copy_run_files
    leaving_config
    mapfile -t INPUTS < <(cd "$E2E_WORK" && find . -mindepth 1 -maxdepth 1 ! -name zwonk.cfg -printf '%f\n')
    xvfb_start || e2e_fail "no private Xvfb"
    local own_pid=$XVFB_PID
    game_start --seed 7 --windowed
    wait_for_game_window 20 windowed
    focus_game_window
    intro_pass d 60
    menu_start_game 1
    group=$GAME_PID
    kill -KILL "$own_pid"
    wait "$own_pid" 2>/dev/null || true
    killed=$(now_ms)
    rm -f "$XVFB_LOG"
    DISPLAY=$saved_display
    XVFB_PID=$saved_pid
    XVFB_LOG=$saved_log
    while pgrep -g "$group" >/dev/null && [ $(($(now_ms) - killed)) -lt 5000 ]; do
        sleep 0.05
    done
    left="$(pgrep -a -g "$group" || true)"
    [ -z "$left" ] || e2e_fail "the X server gone for 5 s, still running: $left"
    game_wait_exit 1
    expect_eq "$GAME_STATUS" 1 "status after the display was lost"
    game_stderr | grep -q 'connection to the display is lost' || e2e_fail "no word on stderr of the lost display"
    expect_files_whole "display lost"
    echo "ok: display lost: ended in $(($(now_ms) - killed)) ms or less, status 1"
}

x_server_lost
e2e_pass "signals and a lost display end the game with its files whole"
