#!/bin/bash
# A mission game in the real binary: the paddle follows the bound keys, a
# caught tile is dropped into the bin, and ESC (pause, then abandon) ends the
# program with status 0. Screenshots go to test-output/e2e-play-*.png.
set -u
RUN_DIR=${1:?run folder}
cd "$RUN_DIR" || exit 1
OUT=test-output
mkdir -p "$OUT"

DISPLAY_NUMBER=${E2E_DISPLAY:-93}
Xvfb :$DISPLAY_NUMBER -screen 0 1280x1024x24 >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=:$DISPLAY_NUMBER
GAME=
cleanup() {
    [ -n "$GAME" ] && kill "$GAME" 2>/dev/null
    kill "$XVFB" 2>/dev/null
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# Polls until the command succeeds or the deadline (seconds) passes.
wait_for() {
    local deadline=$(( $(date +%s) + $1 )); shift
    until "$@"; do
        [ "$(date +%s)" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

wait_for 10 xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
./zwonk --windowed --seed 7 >"$OUT/e2e-play.log" 2>&1 &
GAME=$!
window() { xdotool search --name '^zwonk$' 2>/dev/null | head -1; }
wait_for 20 test -n "$(window)" || fail "no game window"
WIN=$(window)

shot() { import -window "$WIN" "$OUT/e2e-play-$1.png"; }
# Mean brightness of a frame region (screen coordinates) in 0-1.
brightness() { convert "$OUT/e2e-play-$1.png" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }
differs() { [ "$(compare -metric AE -crop "$3" "$OUT/e2e-play-$1.png" "$OUT/e2e-play-$2.png" null: 2>&1 | cut -d' ' -f1)" != 0 ]; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

# The paddle of lane L stands at screen x 63 L + 184, y about 315-360.
lane_box() { echo "102x40+$(( 63 * $1 + 184 ))+316"; }

sleep 1.5
shot start
hold Left 0.35          # three lanes at most: 131 ms per lane
sleep 0.3
shot left
differs start left "$(lane_box 1)" || fail "paddle did not come to lane 1"
differs start left "$(lane_box 3)" || fail "paddle did not leave lane 3"

# Play by eye: the lower band of the ramp, split in five columns under the
# lanes, compared with the empty ramp shows where a tile is coming. The paddle
# goes there and drops what it holds once the tile has landed on it.
band() {
    import -window "$WIN" png:- 2>/dev/null |
        convert - -crop 325x75+262+200 +repage -scale '5x1!' -colorspace Gray -depth 8 txt:- |
        awk -F'[(,)]' 'NR > 1 { printf "%d ", $3 }'
}
BASE=$(band)
LANE=1
END_AT=$(( $(date +%s) + 25 ))
while [ "$(date +%s)" -lt "$END_AT" ]; do
    TARGET=$(echo "$BASE | $(band)" | awk -F'|' '{
        n = split($1, a, " "); split($2, b, " "); best = 0; bestDiff = 4
        for (i = 1; i <= n; i++) { d = b[i] - a[i]; if (d < 0) d = -d; if (d > bestDiff) { bestDiff = d; best = i } }
        print best }')
    if [ "$TARGET" -eq 0 ]; then
        hold Up 0.2          # nothing coming: drop whatever the paddle holds
    elif [ "$TARGET" -gt "$LANE" ]; then
        hold Right 0.05; LANE=$(( LANE + 1 )); sleep 0.09
    elif [ "$TARGET" -lt "$LANE" ]; then
        hold Left 0.05; LANE=$(( LANE - 1 )); sleep 0.09
    fi
    [ "$TARGET" -eq "$LANE" ] && sleep 0.05
done
shot played
# Bin interior (screen 261-577, 432-550): tiles make it brighter than empty.
EMPTY=$(brightness start 300x100+265+440)
NOW=$(brightness played 300x100+265+440)
awk -v a="$EMPTY" -v b="$NOW" 'BEGIN { exit !(b > a + 0.01) }' || fail "no tile in the bin ($EMPTY -> $NOW)"
# The goal strip below the ramp holds text.
awk -v v="$(brightness played 300x50+315+595)" 'BEGIN { exit !(v > 0.02) }' || fail "goal strip empty"

# ESC pauses; held, it abandons the game and the program ends.
hold Escape 0.5
wait_for 15 bash -c "! kill -0 $GAME 2>/dev/null" || fail "program did not end after ESC"
wait "$GAME"
STATUS=$?
GAME=
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "PASS"
