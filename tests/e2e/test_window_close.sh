#!/usr/bin/env bash
# The window's close button (the window manager's WM_DELETE_WINDOW request,
# sent by the tests' own X client) ends the game within a second as SIGTERM
# does: status 0, zwonk.cfg written whole with the player's settings, no
# temporary file left; in the main menu and in a game (which is lost). A
# window destroyed under the game (xdotool windowclose) is a lost display:
# the game ends with status 1, the settings written.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data
reference_make
[ -x "$E2E_X_CLIENT" ] || e2e_fail "no x_client program at $E2E_X_CLIENT"

# window_case HOW WHERE: HOW is "close" (the close button) or "destroy";
# WHERE is "game" (a mission game in progress) or "menu" (the main menu).
window_case() {
    local how=$1 where=$2 sent took window limit status
    leaving_start "$where"
    window=${GAME_WINDOW%% *}
    sent=$(now_ms)
    if [ "$how" = close ]; then
        "$E2E_X_CLIENT" close "$window" || e2e_fail "$how in the $where: the request was not sent"
        limit=1000 status=0
    else
        xdotool windowclose "$window" || e2e_fail "$how in the $where: xdotool could not destroy the window"
        limit=2000 status=1
    fi
    while game_running && [ $(($(now_ms) - sent)) -lt 5000 ]; do
        sleep 0.02
    done
    took=$(($(now_ms) - sent))
    game_running && e2e_fail "$how in the $where: still running after $took ms"
    game_wait_exit 1
    [ "$took" -le "$limit" ] || e2e_fail "$how in the $where: ended after $took ms"
    expect_eq "$GAME_STATUS" "$status" "$how in the $where: status"
    expect_files_whole "$how in the $where"
    if [ "$how" = destroy ]; then
        game_stderr | grep -q "window is gone" || e2e_fail "no word on stderr of the lost window"
    fi
    echo "ok: $how in the $where: ended in $took ms, status $GAME_STATUS"
}

window_case close menu
window_case close game
window_case destroy menu
window_case destroy game
e2e_pass "the close button and a destroyed window end the game with its files whole"
