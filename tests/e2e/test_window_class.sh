#!/usr/bin/env bash
# The game's window as the desktop sees it: in full screen and in a window
# its class is "zwonk" / "Zwonk" (WM_CLASS, which task bars and window rules
# go by) and its title "Zwonk", and the desktop entry's StartupWMClass names
# that class, so a task bar shows the running game under the entry's icon.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data

ENTRY="$(cd "$(dirname "$0")/../.." && pwd)/dist/zwonk.desktop"
startup_class="$(sed -n 's/^StartupWMClass=//p' "$ENTRY")"
expect_eq "$startup_class" Zwonk "StartupWMClass of dist/zwonk.desktop"

# window_props ID: the window's WM_CLASS and WM_NAME on one line each.
window_props() {
    xprop -id "$1" WM_CLASS WM_NAME
}
EXPECTED="WM_CLASS(STRING) = \"zwonk\", \"$startup_class\"
WM_NAME(STRING) = \"Zwonk\""

# The mode wait_for_game_window looks for, and the game's options. In a
# window the visible window carries the class. In today's full screen the
# picture is shown in a bare window above all others (which no task bar
# lists) and the game's own window stays unmapped behind it: every top-level
# window that names a class names ours.
MODES=(
    "fullscreen"
    "windowed --windowed"
)
for case_line in "${MODES[@]}"; do
    read -r mode options <<<"$case_line"
    e2e_clear_work
    e2e_copy_run_files
    e2e_config_language 0
    # shellcheck disable=SC2086
    game_start $options
    wait_for_game_window 20 "$mode"
    if [ "$mode" = windowed ]; then
        expect_eq "$(window_props "${GAME_WINDOW%% *}")" "$EXPECTED" "$mode: the game window's class and title"
    fi
    classed="$(for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
        if xprop -id "$id" WM_CLASS | grep -q STRING; then window_props "$id"; fi
    done | sort -u)"
    expect_eq "$classed" "$(sort <<<"$EXPECTED")" "$mode: class and title of the top-level windows"
    game_kill
    e2e_pass "$mode: window ${GAME_WINDOW%% *}; $(echo "$classed" | tr '\n' ' ')"
done
