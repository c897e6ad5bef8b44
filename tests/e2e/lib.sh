# Helpers for the end-to-end tests of the real binary. A test script sources
# this file with the run folder as its first argument:
#
#   source "$(dirname "$0")/lib.sh" "$1"
#
# Each test gets a fresh temporary directory: work/ is the game's working
# directory (the run folder's data files copied in by e2e_copy_run_files),
# home/ is HOME with an .asoundrc that sends all sound to sound.raw. Without a
# DISPLAY the helpers start an Xvfb of their own. Every wait has a deadline,
# and at exit the game's whole process group (with any message box it
# opened) is ended.

set -euo pipefail

E2E_RUN_DIR="$(cd "${1:?usage: $0 RUN_DIR}" && pwd)"
E2E_NAME="$(basename "$0" .sh)"
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/zwonk-$E2E_NAME.XXXXXX")"
E2E_WORK="$E2E_TMP/work"
E2E_SOUND="$E2E_TMP/sound.raw"
E2E_OUTPUT="$E2E_RUN_DIR/test-output/$E2E_NAME"
GAME_PID=""
GAME_STATUS=""
MESSAGE_TEXT=""
GAME_WINDOW=""
PICTURE=""

# shellcheck source=xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

mkdir -p "$E2E_WORK" "$E2E_TMP/home" "$E2E_OUTPUT"
export HOME="$E2E_TMP/home"
cat >"$HOME/.asoundrc" <<EOF
pcm.!default {
    type file
    slave.pcm "null"
    file "$E2E_SOUND"
    format "raw"
}
EOF

e2e_cleanup() {
    game_kill
    xvfb_stop
    if [ "${E2E_KEEP:-0}" = 1 ]; then
        echo "e2e: kept $E2E_TMP"
    else
        rm -rf "$E2E_TMP"
    fi
}
trap e2e_cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    xvfb_start
fi

e2e_fail() {
    echo "FAIL: $E2E_NAME: $*" >&2
    if [ -s "$E2E_TMP/stderr" ]; then
        echo "--- game stderr:" >&2
        grep -v '^ALSA lib' "$E2E_TMP/stderr" | tail -20 >&2 || true
    fi
    exit 1
}

e2e_pass() {
    echo "ok: $E2E_NAME: $*"
}

# Skips the test (ctest counts exit 77 as skipped) when the run folder has no
# data file.
e2e_need_data() {
    if [ ! -f "$E2E_RUN_DIR/zwonk.dat" ]; then
        echo "SKIP: $E2E_NAME: no zwonk.dat in $E2E_RUN_DIR"
        exit 77
    fi
}

# Copies the files the game reads from the run folder into the working directory.
e2e_copy_run_files() {
    local f
    for f in zwonk.dat patches.dat allegro.cfg; do
        if [ -f "$E2E_RUN_DIR/$f" ]; then
            cp "$E2E_RUN_DIR/$f" "$E2E_WORK/"
        fi
    done
}

# Empties the working directory.
e2e_clear_work() {
    rm -rf "$E2E_WORK"
    mkdir -p "$E2E_WORK"
    rm -f "$E2E_TMP/stdout" "$E2E_TMP/stderr" "$E2E_SOUND"
}

# game_start [options...]: starts the game in the working directory, in a
# process group of its own, with stdout and stderr captured.
game_start() {
    GAME_STATUS=""
    (cd "$E2E_WORK" && exec setsid "$E2E_RUN_DIR/zwonk" "$@" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" </dev/null) &
    GAME_PID=$!
}

game_running() {
    [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null
}

# Ends the game and everything it started, if still there.
game_kill() {
    if [ -n "$GAME_PID" ]; then
        kill -TERM -- "-$GAME_PID" 2>/dev/null || true
        sleep 0.2
        kill -KILL -- "-$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
        GAME_PID=""
    fi
}

# game_wait_exit SECONDS: waits for the game to end and sets GAME_STATUS; on
# the deadline the game is killed and the test fails.
game_wait_exit() {
    local deadline=$((SECONDS + ${1:-20}))
    while game_running; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            game_kill
            e2e_fail "the game did not end within ${1:-20} s"
        fi
        sleep 0.1
    done
    set +e
    wait "$GAME_PID"
    GAME_STATUS=$?
    set -e
    GAME_PID=""
}

# game_run SECONDS [options...]: runs the game to its end (no display needed
# for options that exit at once).
game_run() {
    local limit=$1
    shift
    game_start "$@"
    game_wait_exit "$limit"
}

game_stdout() { cat "$E2E_TMP/stdout"; }
game_stderr() { grep -v '^ALSA lib' "$E2E_TMP/stderr" || true; }

# Presses each key in turn and holds it for a moment (names as xdotool knows
# them: Escape, Left, Up ...). The game reads held keys once per pass of its
# loop, so a press and release sent back to back could fall between passes.
send_keys() {
    local k
    for k in "$@"; do
        xdotool keydown "$k"
        sleep "${E2E_KEY_HOLD:-0.15}"
        xdotool keyup "$k"
        sleep 0.05
    done
}

# Lists the top-level windows as "id mapstate override WxH+X+Y".
list_windows() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
        xwininfo -id "$id" 2>/dev/null | awk -v id="$id" '
            /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
            /Width:/ {w=$NF} /Height:/ {h=$NF}
            /Map State/ {m=$NF} /Override Redirect State/ {o=$NF}
            END {printf "%s %s %s %sx%s+%s+%s\n", id, m, o, w, h, x, y}'
    done
}

# wait_for_game_window SECONDS fullscreen|windowed: waits for the game's
# viewable window (an override-redirect window covering the screen in full
# screen, an ordinary window of class "allegro" otherwise) and sets
# GAME_WINDOW to "id mapstate override geometry".
wait_for_game_window() {
    local deadline=$((SECONDS + $1)) kind=$2 line id
    while [ "$SECONDS" -lt "$deadline" ]; do
        if ! game_running; then
            game_wait_exit 1
            e2e_fail "the game ended with status $GAME_STATUS before its window appeared"
        fi
        if [ "$kind" = fullscreen ]; then
            line="$(list_windows | awk '$2 == "IsViewable" && $3 == "yes"' | head -1)"
        else
            line=""
            for id in $(xdotool search --onlyvisible --class allegro 2>/dev/null); do
                line="$(list_windows | awk -v id="$(printf '0x%x' "$id")" '$1 == id && $2 == "IsViewable"' | head -1)"
                [ -n "$line" ] && break
            done
        fi
        if [ -n "$line" ]; then
            GAME_WINDOW="$line"
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "no $kind game window within $1 s; windows: $(list_windows | tr '\n' ';')"
}

# screenshot NAME: the whole screen as PNG; prints the path. A copy is kept
# in the run folder's test-output directory.
screenshot() {
    local file="$E2E_TMP/$1.png"
    import -window root "$file"
    cp "$file" "$E2E_OUTPUT/$1.png"
    echo "$file"
}

# pixel FILE X Y: prints "R G B" (0-255).
pixel() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' | head -1
}

# colour_count FILE [WxH+X+Y]: number of distinct colours in the picture or region.
colour_count() {
    if [ -n "${2:-}" ]; then
        convert "$1" -crop "$2" +repage -format '%k' info:
    else
        convert "$1" -format '%k' info:
    fi
}

# region_drawn FILE WxH+X+Y: true when the region is not all black.
region_drawn() {
    local max
    max="$(convert "$1" -crop "$2" +repage -format '%[max]' info:)"
    [ "${max%.*}" -gt 0 ]
}

# wait_for_picture SECONDS MIN_COLOURS NAME: takes screenshots until one
# shows at least MIN_COLOURS colours; sets PICTURE to its path.
wait_for_picture() {
    local deadline=$((SECONDS + $1)) file
    while [ "$SECONDS" -lt "$deadline" ]; do
        file="$(screenshot "$3")"
        if [ "$(colour_count "$file")" -ge "$2" ]; then
            PICTURE="$file"
            return 0
        fi
        sleep 0.2
    done
    e2e_fail "the screen showed fewer than $2 colours for $1 s"
}

# wait_for_message SECONDS: waits for the message box (xmessage, a child of
# the game), checks that its window is on the screen, sets MESSAGE_TEXT to
# its text and closes it. The full-screen game holds the keyboard grab, so
# the box is closed by ending its process; the game then goes on as after OK.
# If no message box can be shown the library writes the text to stderr, so
# the game ending first is not a failure here.
wait_for_message() {
    local deadline=$((SECONDS + $1)) pid=""
    MESSAGE_TEXT=""
    while [ "$SECONDS" -lt "$deadline" ] && game_running; do
        pid="$(pgrep -P "$GAME_PID" -x xmessage | head -1 || true)"
        [ -n "$pid" ] && break
        sleep 0.1
    done
    if [ -z "$pid" ]; then
        game_running && e2e_fail "no message box within $1 s"
        return 0
    fi
    # The text is xmessage's last argument.
    MESSAGE_TEXT="$(tr '\0' '\n' <"/proc/$pid/cmdline" | tail -n +7)"
    while [ "$SECONDS" -lt "$deadline" ] && [ -z "$(xdotool search --onlyvisible --class xmessage 2>/dev/null)" ]; do
        sleep 0.1
    done
    [ -n "$(xdotool search --onlyvisible --class xmessage 2>/dev/null)" ] || e2e_fail "the message box has no window"
    kill "$pid" 2>/dev/null || true
}

# expect_eq ACTUAL EXPECTED WHAT
expect_eq() {
    [ "$1" = "$2" ] || e2e_fail "$3: got '$1', expected '$2'"
}

# expect_only_files NAME...: the working directory holds nothing but the given names.
expect_only_files() {
    local found
    found="$(cd "$E2E_WORK" && ls -A | sort | tr '\n' ' ')"
    local wanted
    wanted="$(printf '%s\n' "$@" | sed '/^$/d' | sort | tr '\n' ' ')"
    expect_eq "$found" "$wanted" "files in the working directory"
}
