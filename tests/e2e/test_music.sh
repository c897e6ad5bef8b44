#!/usr/bin/env bash
# The music as a player hears it: the real binary's sound, captured through
# an ALSA file device as a WAV file, is measured in quarter-second windows
# (sound_levels) at the moments a player passes through. With the music at
# its default volume a clear majority of the windows must lie above a level
# that silence never reaches and the effects alone reach only now and then,
# in the intro, in the main menu, in a mission game and in the fanfare before
# the high-score entry; with "music = 0" in zwonk.cfg the main menu is silent
# apart from the clicks of the cursor.
#
# The file device is not paced in real time: the game writes its sound
# several times faster than it is heard, so only shares of windows are
# compared, never durations. A moment is marked by the size of the capture
# at that moment.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data

LEVELS="$(dirname "$E2E_REFERENCE")/sound_levels"
[ -x "$LEVELS" ] || e2e_fail "no sound_levels program at $LEVELS"

# The music plays at -24 to -9 dBFS a window. The effects alone lie below
# -27 (the ramp's clicks, a menu click at -33) but for the few windows of a
# landing or a fall, up to -14: measured with the music off, one window in
# twenty-five of a mission game lies above MUSIC_DB.
MUSIC_DB=-24
# A clear majority of the windows of a stretch of music.
MUSIC_SHARE=70
# A window with a menu click in it.
CLICK_DB=-60

# The loading screen's progress bar outline (palette 12), and the ring of the
# mission table (palette 35).
BAR_X=300
BAR_Y=265
BAR_RGB="255 85 85"
RING_X=70
RING_Y=455
RING_RGB="190 0 255"

cat >"$HOME/.asoundrc" <<EOF
pcm.!default {
    type file
    slave.pcm "null"
    file "$E2E_SOUND"
    format "wav"
}
EOF

capture_size() {
    stat -c %s "$E2E_SOUND" 2>/dev/null || echo 0
}

# levels NAME FROM TO: the windows' levels between two marks, kept in the
# test output.
levels() {
    [ "$3" -gt "$2" ] || e2e_fail "$1: no sound was captured between the two moments ($2 to $3 bytes)"
    "$LEVELS" "$E2E_SOUND" "$2" "$3" >"$E2E_OUTPUT/levels-$1.txt" || e2e_fail "$1: cannot measure the capture"
    cat "$E2E_OUTPUT/levels-$1.txt"
}

# summary: "windows above-MUSIC_DB share% loudest" of the levels on stdin.
summary() {
    awk -v t="$MUSIC_DB" '
        { n++; if ($1 > t) above++; if (n == 1 || $1 > top) top = $1 }
        END { printf "%d %d %d %.1f\n", n, above, n ? 100 * above / n : 0, top }'
}

# music_heard NAME FROM TO: a clear majority of the windows lie above MUSIC_DB.
music_heard() {
    local s n above share top
    s="$(levels "$1" "$2" "$3" | summary)"
    read -r n above share top <<<"$s"
    [ "$n" -ge 8 ] || e2e_fail "$1: only $n windows captured"
    [ "$share" -ge "$MUSIC_SHARE" ] ||
        e2e_fail "$1: the music is not heard: $above of $n windows above $MUSIC_DB dBFS ($share %, loudest $top dBFS; test-output/$E2E_NAME/levels-$1.txt)"
    echo "$1 $above/$n"
}

# mark_in SECONDS: the capture's size after the time, the game still running.
mark_in() {
    sleep "$1"
    game_running || e2e_fail "the game ended"
    capture_size
}

e2e_copy_run_files
# Version 5, thirty names of ten full stops, thirty scores and thirty second
# values of 0: any finished mission game enters the table.
{
    printf '\005'
    printf '.%.0s' $(seq 300)
    head -c 240 /dev/zero
} >"$E2E_WORK/zwonk.hgh"
e2e_config_language 0

game_start --windowed --seed 11
wait_for_game_window 20 windowed
focus_game_window

# The intro: from the tumbling tile, right after the loading screen, into the
# opening titles (no key pressed, the music starts after a second).
deadline=$(($(now_ms) + 20000))
seen_bar=0
while :; do
    game_running || e2e_fail "the game ended during the loading screen"
    shot="$(screenshot loading)"
    if [ "$(pixel "$shot" $BAR_X $BAR_Y)" = "$BAR_RGB" ]; then
        seen_bar=1
    elif [ "$seen_bar" = 1 ]; then
        break
    fi
    [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "no loading screen that ended within 20 s (test-output/$E2E_NAME/loading.png)"
    sleep 0.1
done
intro_from="$(mark_in 2.5)"
intro_to="$(mark_in 8)"
screenshot intro-titles >/dev/null
heard="$(music_heard intro "$intro_from" "$intro_to")"

# The main menu, left alone for a few seconds (its attract cycle starts after 10 s).
intro_pass e 60
menu_from="$(capture_size)"
menu_to="$(mark_in 4)"
screenshot menu >/dev/null
heard="$heard, $(music_heard menu "$menu_from" "$menu_to")"

# A mission game: the tiles come down the ramp with their clicks.
menu_start_game 1
start_mission Return
game_from="$(capture_size)"
game_to="$(mark_in 4)"
screenshot mission >/dev/null
heard="$heard, $(music_heard mission "$game_from" "$game_to")"

# Nobody catches a tile: the game is lost, the fanfare plays for 3 s and then
# the table is shown. The capture's size is noted at every look, so the
# fanfare is the stretch from 2.5 s to 0.5 s before the table appeared.
sizes="$E2E_TMP/sizes"
: >"$sizes"
deadline=$(($(now_ms) + 90000))
while :; do
    game_running || e2e_fail "the game ended before the high-score table appeared"
    echo "$(now_ms) $(capture_size)" >>"$sizes"
    shot="$(screenshot waiting)"
    if [ "$(pixel "$shot" $RING_X $RING_Y)" = "$RING_RGB" ]; then
        table_at=$(now_ms)
        break
    fi
    [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "no high-score table within 90 s (test-output/$E2E_NAME/waiting.png)"
    sleep 0.1
done
size_at() {
    awk -v t="$1" '$1 <= t { s = $2 } END { print s + 0 }' "$sizes"
}
fanfare_from="$(size_at $((table_at - 2500)))"
fanfare_to="$(size_at $((table_at - 500)))"
heard="$heard, $(music_heard fanfare "$fanfare_from" "$fanfare_to")"

send_keys e 2 e Return
sleep 0.5
send_keys space
menu_quit
game_wait_exit 30
expect_eq "$GAME_STATUS" 0 "status after ESC in the main menu"

# Once more with the music turned off: the main menu holds the clicks of the
# cursor and nothing else.
e2e_clear_work
e2e_copy_run_files
e2e_config_language 0
printf '[sound]\nmusic = 0\n' >>"$E2E_WORK/zwonk.cfg"
game_start --windowed
wait_for_game_window 20 windowed
focus_game_window
intro_pass e 60
menu_wait 20 menu-quiet
quiet_from="$(capture_size)"
send_keys Down Down Up
quiet_to="$(mark_in 2)"
read -r n above share top <<<"$(levels menu-quiet "$quiet_from" "$quiet_to" | summary)"
[ "$n" -ge 8 ] || e2e_fail "menu with music 0: only $n windows captured"
[ "$above" = 0 ] ||
    e2e_fail "menu with music 0: $above of $n windows above $MUSIC_DB dBFS, loudest $top dBFS (test-output/$E2E_NAME/levels-menu-quiet.txt)"
clicks="$(awk -v c="$CLICK_DB" '$1 > c' "$E2E_OUTPUT/levels-menu-quiet.txt" | wc -l)"
[ "$clicks" -ge 1 ] || e2e_fail "menu with music 0: the cursor's clicks are not heard (loudest $top dBFS)"
menu_quit
game_wait_exit 30

e2e_pass "music above $MUSIC_DB dBFS in $heard windows; with music 0 the menu stays below it ($n windows, loudest $top dBFS, $clicks with clicks)"
