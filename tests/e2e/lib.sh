# shellcheck shell=bash
# Helpers for the end-to-end tests of the real binary. A test script sources
# this file with the run folder (and, for the picture checks, the
# frame_reference program) as its arguments:
#
#   source "$(dirname "$0")/lib.sh" "$@"
#
# Each test gets a fresh temporary directory: work/ is the game's working
# directory (the run folder's data files copied in by e2e_copy_run_files),
# home/ is HOME with an .asoundrc that sends all sound to sound.raw. The
# test command's Xvfb is used when it exported ZWONK_E2E_DISPLAY; a script
# run alone starts an Xvfb of its own (never a desktop's DISPLAY). Every wait
# polls with a deadline; every failure prints what the game wrote to stdout
# and stderr. At exit the game's whole process group (with any message box
# it opened) is ended.

set -euo pipefail

E2E_RUN_DIR="$(cd "${1:?usage: $0 RUN_DIR [FRAME_REFERENCE]}" && pwd)"
E2E_REFERENCE="${2:-$E2E_RUN_DIR/../tests/frame_reference}"
case "$E2E_REFERENCE" in /*) ;; *) E2E_REFERENCE="$PWD/$E2E_REFERENCE" ;; esac
# The tests' own second X client, built beside frame_reference.
# shellcheck disable=SC2034  # used by the scripts that source this file
E2E_X_CLIENT="$(dirname "$E2E_REFERENCE")/x_client"
E2E_NAME="$(basename "$0" .sh)"
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/zwonk-$E2E_NAME.XXXXXX")"
E2E_WORK="$E2E_TMP/work"
E2E_SOUND="$E2E_TMP/sound.raw"
E2E_OUTPUT="$E2E_RUN_DIR/test-output/$E2E_NAME"
E2E_REF="$E2E_TMP/reference"
GAME_PID=""
GAME_STATUS=""
GAME_ARGS=""
GAME_STARTED_MS=0
MESSAGE_TEXT=""
GAME_WINDOW=""
PICTURE=""

# shellcheck source=xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

mkdir -p "$E2E_WORK" "$E2E_TMP/home" "$E2E_OUTPUT"
rm -f "$E2E_OUTPUT"/*.png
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

if [ -n "${ZWONK_E2E_DISPLAY:-}" ]; then
    export DISPLAY="$ZWONK_E2E_DISPLAY"
    XVFB_LOG="${ZWONK_E2E_XVFB_LOG:-}"
else
    unset DISPLAY
    xvfb_start
fi

# Milliseconds of the wall clock.
now_ms() {
    local t=${EPOCHREALTIME/./}
    echo $((10#${t:0:${#t}-3}))
}

# The last lines the game wrote, for a failure message.
game_output() {
    local f
    for f in stdout stderr; do
        if [ -s "$E2E_TMP/$f" ]; then
            echo "--- game $f (last 30 lines):"
            tail -30 "$E2E_TMP/$f"
        else
            echo "--- game $f: empty"
        fi
    done
}

# A failure inside $(...) ends the whole test, not only the subshell.
trap 'exit 1' USR1

e2e_fail() {
    # A game that ended by itself: how (in the test's own shell only, whose
    # child it is; a signal shows as 128 + its number).
    if [ -n "$GAME_PID" ] && [ -z "$GAME_STATUS" ] && [ "$BASHPID" = "$$" ] && ! game_running; then
        set +e
        wait "$GAME_PID" 2>/dev/null
        GAME_STATUS=$?
        set -e
    fi
    {
        echo "FAIL: $E2E_NAME: $*"
        if [ -n "$GAME_ARGS" ]; then
            echo "--- game: zwonk $GAME_ARGS on $DISPLAY, started $(($(now_ms) - GAME_STARTED_MS)) ms ago," \
                "$(game_running && echo running || echo "ended${GAME_STATUS:+ with status $GAME_STATUS}")"
            game_output
        fi
        if [ -n "$XVFB_LOG" ] && [ -s "$XVFB_LOG" ]; then
            echo "--- Xvfb $DISPLAY (last 10 lines):"
            tail -10 "$XVFB_LOG"
        fi
    } >&2
    if [ "$BASHPID" != "$$" ]; then
        kill -USR1 "$$"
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
    GAME_ARGS="$*"
    GAME_STARTED_MS=$(now_ms)
    (cd "$E2E_WORK" && exec setsid "$E2E_RUN_DIR/zwonk" "$@" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" </dev/null) &
    GAME_PID=$!
}

# game_start_nodisplay [options...]: the same without a DISPLAY.
game_start_nodisplay() {
    GAME_STATUS=""
    GAME_ARGS="$* (no DISPLAY)"
    GAME_STARTED_MS=$(now_ms)
    (cd "$E2E_WORK" && exec env -u DISPLAY setsid "$E2E_RUN_DIR/zwonk" "$@" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" </dev/null) &
    GAME_PID=$!
}

game_running() {
    [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null
}

# Ends the game and everything it started, if still there.
game_kill() {
    local deadline
    if [ -n "$GAME_PID" ]; then
        kill -TERM -- "-$GAME_PID" 2>/dev/null || true
        deadline=$(($(now_ms) + 1000))
        while game_running && [ "$(now_ms)" -lt "$deadline" ]; do
            sleep 0.05
        done
        kill -KILL -- "-$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
        GAME_PID=""
    fi
}

# game_wait_exit SECONDS: waits for the game to end and sets GAME_STATUS; on
# the deadline the game is killed and the test fails.
game_wait_exit() {
    local deadline=$(($(now_ms) + ${1:-20} * 1000))
    while game_running; do
        if [ "$(now_ms)" -ge "$deadline" ]; then
            e2e_fail "the game did not end within ${1:-20} s"
        fi
        sleep 0.05
    done
    if [ -n "$GAME_PID" ]; then
        set +e
        wait "$GAME_PID"
        GAME_STATUS=$?
        set -e
        GAME_PID=""
    fi
    sanitizers_silent
}

# Fails when a checked build of the game (-DZWONK_SANITIZE=ON) reported
# anything on stderr: an invalid access, undefined behaviour, a leak.
sanitizers_silent() {
    local report
    report="$(grep -E -m 3 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' \
        "$E2E_TMP/stderr" 2>/dev/null || true)"
    [ -z "$report" ] || e2e_fail "the sanitizers reported: $report"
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
        hold_key "$k" "${E2E_KEY_HOLD:-0.15}"
        sleep 0.05
    done
}

# hold_key KEY SECONDS
hold_key() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# window_line ID: "id mapstate override WxH+X+Y" of a window (the place on
# the screen, also inside a window manager's frame).
window_line() {
    xwininfo -id "$1" 2>/dev/null | awk -v id="$1" '
        /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF}
        /Map State/ {m=$NF} /Override Redirect State/ {o=$NF}
        END {printf "%s %s %s %sx%s+%s+%s\n", id, m, o, w, h, x, y}'
}

# Lists the top-level windows as "id mapstate override WxH+X+Y".
list_windows() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
        window_line "$id"
    done
}

# wait_for_game_window SECONDS fullscreen|windowed|modeswitch: waits for the
# game's viewable window (an ordinary window of class "Zwonk": in full
# screen one that covers the desktop, asking the window manager for the
# full-screen state; with --fullscreen-mode the library's window above all
# others) and sets GAME_WINDOW to "id mapstate override geometry".
wait_for_game_window() {
    local deadline=$(($(now_ms) + $1 * 1000)) kind=$2 line id
    while [ "$(now_ms)" -lt "$deadline" ]; do
        if ! game_running; then
            game_wait_exit 1
            e2e_fail "the game ended with status $GAME_STATUS before its window appeared"
        fi
        line=""
        if [ "$kind" = modeswitch ]; then
            line="$(list_windows | awk '$2 == "IsViewable" && $3 == "yes"' | head -1)"
        else
            for id in $(xdotool search --onlyvisible --class Zwonk 2>/dev/null); do
                line="$(window_line "$(printf '0x%x' "$id")" | awk '$2 == "IsViewable" && $3 == "no"')"
                [ -n "$line" ] && break
            done
        fi
        if [ -n "$line" ]; then
            # shellcheck disable=SC2034  # read by the test scripts
            GAME_WINDOW="$line"
            return 0
        fi
        sleep 0.05
    done
    e2e_fail "no $kind game window within $1 s; windows: $(list_windows | tr '\n' ';')"
}

# Gives the game the keyboard: without a window manager the focus follows
# the pointer.
focus_game_window() {
    local id
    id="$(xdotool search --onlyvisible --class Zwonk 2>/dev/null | head -1)"
    [ -n "$id" ] || e2e_fail "no game window to focus"
    xdotool mousemove 512 384 windowfocus --sync "$id" 2>/dev/null || true
}

# screenshot NAME: the whole screen as PNG; prints the path. A copy is kept
# in the run folder's test-output directory.
screenshot() {
    local file="$E2E_TMP/$1.png"
    import -window root "$file" || e2e_fail "no screenshot of $DISPLAY"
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

# A pixel count from "compare -metric AE" (its first word), or the test
# fails with compare's message.
ae_count() {
    local out="$1" what="$2"
    out="${out%% *}"
    case "$out" in
    '' | *[!0-9]*) e2e_fail "cannot compare $what: $1" ;;
    esac
    echo "$out"
}

# diff_count A B [WxH+X+Y]: the number of pixels in which two pictures (or
# the same region of both) differ.
diff_count() {
    local a="$1" b="$2"
    if [ -n "${3:-}" ]; then
        a="$E2E_TMP/crop-a.miff"
        b="$E2E_TMP/crop-b.miff"
        convert "$1" -crop "$3" +repage "$a"
        convert "$2" -crop "$3" +repage "$b"
    fi
    ae_count "$(compare -metric AE "$a" "$b" null: 2>&1 || true)" "$1 with $2 ${3:-}"
}

# layer_region_diff A B NAME WxH+X+Y: the number of pixels in which two
# screenshots differ within the region (inside the layer's box), counting
# only the pixels the layer covers: the backdrop's particles, which fly
# wherever no layer covers them, do not count. Makes the reference first if
# the test has not.
layer_region_diff() {
    local box lx ly rw rh rx ry
    [ -f "$E2E_REF/places.txt" ] || reference_make
    box="$(place layer "$3")"
    lx="$(echo "$box" | cut -d+ -f2)"
    ly="$(echo "$box" | cut -d+ -f3)"
    rw="$(echo "$4" | cut -dx -f1)"
    rh="$(echo "$4" | cut -dx -f2 | cut -d+ -f1)"
    rx="$(echo "$4" | cut -d+ -f2)"
    ry="$(echo "$4" | cut -d+ -f3)"
    convert "$E2E_REF/mask-$3.bmp" -crop "${rw}x${rh}+$((rx - lx))+$((ry - ly))" +repage "$E2E_TMP/region-mask.miff"
    convert "$1" -crop "$4" +repage "$E2E_TMP/region-mask.miff" -compose Multiply -composite "$E2E_TMP/region-a.miff"
    convert "$2" -crop "$4" +repage "$E2E_TMP/region-mask.miff" -compose Multiply -composite "$E2E_TMP/region-b.miff"
    ae_count "$(compare -metric AE "$E2E_TMP/region-a.miff" "$E2E_TMP/region-b.miff" null: 2>&1 || true)" \
        "$1 with $2 on layer $3 in $4"
}

# wait_for_picture SECONDS MIN_COLOURS NAME: takes screenshots until one
# shows at least MIN_COLOURS colours; sets PICTURE to its path.
wait_for_picture() {
    local deadline=$(($(now_ms) + $1 * 1000)) file
    while [ "$(now_ms)" -lt "$deadline" ]; do
        game_running || e2e_fail "the game ended before it showed a picture"
        file="$(screenshot "$3")"
        if [ "$(colour_count "$file")" -ge "$2" ]; then
            # shellcheck disable=SC2034  # read by the test scripts
            PICTURE="$file"
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "the screen showed fewer than $2 colours for $1 s"
}

# --- The start of a mission.

# The upper ramp on the screen, above every flight of a missed, thrown or
# dropped tile: only tiles coming down their lanes move there.
RAMP_TOP="400x68+226+100"

# ramp_moves SECONDS NAME: true when two screenshots in a row differ on the
# upper ramp within the time.
ramp_moves() {
    local deadline=$(($(now_ms) + $1 * 1000)) a b
    a="$(screenshot "$2-a")"
    while [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.1
        b="$(screenshot "$2-b")"
        [ "$(layer_region_diff "$a" "$b" ramp-upper "$RAMP_TOP")" -gt 0 ] && return 0
        cp "$b" "$a"
    done
    return 1
}

# start_mission KEY: the waiting panel before a mission goes on a key, but a
# key typed while a panel opens, turns or flies away is not looked for:
# presses KEY until tiles come down the ramp, within 30 s.
start_mission() {
    local deadline=$(($(now_ms) + 30000)) presses=0
    while :; do
        game_running || e2e_fail "the game ended before the mission started"
        [ "$(now_ms)" -lt "$deadline" ] ||
            e2e_fail "no tiles came down the ramp within 30 s ($presses presses of $1)"
        presses=$((presses + 1))
        hold_key "$1" 0.1
        ramp_moves 5 started && return 0
    done
}

# match_start_frame NAME KEPT: Return (every 1.5 s) until the waiting panel
# before the mission has gone, then screenshots (screenshot NAME) until one
# that still shows the full supply matches the start frame, within 15 s.
# False when none did; BEST_DIFF then holds the closest shot's differing
# pixels, and that shot's file $E2E_TMP/KEPT is kept in test-output as
# best-KEPT.
match_start_frame() {
    local deadline=$(($(now_ms) + 15000)) next_press=0 shot d
    BEST_DIFF=""
    while [ "$(now_ms)" -lt "$deadline" ]; do
        game_running || e2e_fail "the game ended by itself"
        if [ "$(now_ms)" -ge "$next_press" ]; then
            send_keys Return
            next_press=$(($(now_ms) + 1500))
        fi
        shot="$(screenshot "$1")"
        if [ "$(layer_diff "$shot" tiles-left)" = 0 ]; then
            d="$(frame_diff "$shot")"
            [ "$d" = 0 ] && return 0
            if [ -z "$BEST_DIFF" ] || [ "$d" -lt "$BEST_DIFF" ]; then
                BEST_DIFF=$d
                cp "$E2E_TMP/$2" "$E2E_OUTPUT/best-$2"
            fi
        fi
        sleep 0.05
    done
    return 1
}

# --- The way past the loading screen and the intro, as a player takes it.

# e2e_config_language N: a zwonk.cfg in the working directory that names the
# language (0 English, 1 German): no prompt at the start, the intro can be
# skipped. German looks like the first start's unchosen language.
e2e_config_language() {
    printf '#edit_of_this_file_on_own_risk!\n\n[misc]\nlanguage = %s\n' "$1" >"$E2E_WORK/zwonk.cfg"
}

# intro_pass KEY SECONDS: from the program's start to the main menu, past
# the loading screen and the intro. KEY (d with a German zwonk.cfg, e with an
# English one) is pressed again and again until the main menu is shown:
# during the loading screen it calls up the language prompt, which it
# answers; it skips the opening titles (except at a first start) and ends
# the title screen. The keys pressed during the farewell and the fades wait
# in the buffer; the main menu takes no action on them.
intro_pass() {
    local key=$1 deadline=$(($(now_ms) + $2 * 1000)) shot
    [ -f "$E2E_REF/panel-main-menu.bmp" ] || reference_make
    while :; do
        game_running || e2e_fail "the game ended before the intro led to the main menu"
        shot="$(screenshot intro)"
        menu_shown "$shot" && return 0
        [ "$(now_ms)" -lt "$deadline" ] ||
            e2e_fail "no main menu within $2 s of keys (test-output/$E2E_NAME/intro.png)"
        send_keys "$key"
        sleep 0.1
    done
}

# --- The expected picture of the play field at the start of a mission game.

# reference_make: runs frame_reference on the run folder's data file, in a
# directory of its own (no zwonk.cfg, like the game's first start). Its
# pictures and places.txt land in $E2E_REF.
reference_make() {
    [ -x "$E2E_REFERENCE" ] || e2e_fail "no frame_reference program at $E2E_REFERENCE"
    mkdir -p "$E2E_REF/cwd"
    (cd "$E2E_REF/cwd" && "$E2E_REFERENCE" "$E2E_RUN_DIR/zwonk.dat" "$E2E_REF") ||
        e2e_fail "frame_reference failed"
}

# place KIND NAME...: the screen rectangle WxH+X+Y of a layer ("layer NAME"),
# a bin cell ("cell C R") or the paddle's centre strip in a lane ("paddle L").
place() {
    local key="$*"
    awk -v key="$key" '
        index($0, key " ") == 1 {
            n = split(key, k, " ")
            printf "%sx%s+%s+%s\n", $(n + 3), $(n + 4), $(n + 1), $(n + 2); exit
        }' "$E2E_REF/places.txt"
}

# layer_pixels NAME: how many pixels of the layer are checked.
layer_pixels() {
    awk -v n="$1" '$1 == "layer" && $2 == n { print $7 }' "$E2E_REF/places.txt"
}

layer_names() {
    awk '$1 == "layer" { print $2 }' "$E2E_REF/places.txt"
}

# layer_diff SHOT NAME: in how many of its checked pixels the screenshot
# differs from the layer; a picture of the differences is kept.
layer_diff() {
    local box n
    box="$(place layer "$2")"
    convert "$1" -crop "$box" +repage "$E2E_REF/mask-$2.bmp" -compose Multiply -composite "$E2E_TMP/masked.miff"
    n="$(compare -metric AE "$E2E_REF/layer-$2.bmp" "$E2E_TMP/masked.miff" "$E2E_OUTPUT/diff-$2.png" 2>&1 || true)"
    ae_count "$n" "layer $2"
}

# frame_diff SHOT: in how many checked pixels of all layers the screenshot
# differs from the expected frame.
frame_diff() {
    local n
    convert "$1" "$E2E_REF/mask.bmp" -compose Multiply -composite "$E2E_TMP/masked.miff"
    n="$(compare -metric AE "$E2E_REF/expected.bmp" "$E2E_TMP/masked.miff" null: 2>&1 || true)"
    ae_count "$n" "the frame"
}

# frame_report SHOT: "name differing/checked" for every layer that differs.
frame_report() {
    local name d
    for name in $(layer_names); do
        d="$(layer_diff "$1" "$name")"
        [ "$d" = 0 ] || printf '%s %s/%s; ' "$name" "$d" "$(layer_pixels "$name")"
    done
}

# empty_diffs SHOT BOX...: for each region WxH+X+Y, on one line, the number
# of its pixels that differ from the empty play field (a tile, the paddle or
# anything else drawn there). One ImageMagick run for all regions.
empty_diffs() {
    local shot=$1 box out
    shift
    local crops=()
    for box in "$@"; do
        crops+=('(' mpr:d -crop "$box" +repage ')')
    done
    out="$(convert "$E2E_REF/empty.bmp" "$shot" -compose Difference -composite -separate \
        -evaluate-sequence Max -threshold 0 -write mpr:d +delete "${crops[@]}" \
        -format '%[fx:round(mean*w*h)] ' info: 2>&1)" || e2e_fail "cannot compare $shot with the empty field: $out"
    echo "${out% }"
}

# paddle_lane SHOT: the lane whose paddle strip differs most from the empty
# play field (0 when none does).
paddle_lane() {
    local counts
    # shellcheck disable=SC2046
    counts="$(empty_diffs "$1" $(for l in 1 2 3 4 5; do place paddle "$l"; done))"
    echo "$counts" | awk '{ best = 0; most = 100; for (i = 1; i <= 5; i++) if ($i > most) { most = $i; best = i }; print best }'
}

# --- Message boxes.

# wait_for_message SECONDS: waits for the message box (xmessage, a child of
# the game), checks that its window is on the screen, sets MESSAGE_TEXT to
# its text and closes it. The full-screen game holds the keyboard grab, so
# the box is closed by ending its process; the game then goes on as after OK.
# If no message box can be shown the library writes the text to stderr, so
# the game ending first is not a failure here.
wait_for_message() {
    local deadline=$(($(now_ms) + $1 * 1000)) pid=""
    MESSAGE_TEXT=""
    while [ "$(now_ms)" -lt "$deadline" ] && game_running; do
        pid="$(pgrep -P "$GAME_PID" -x xmessage | head -1 || true)"
        [ -n "$pid" ] && break
        sleep 0.05
    done
    if [ -z "$pid" ]; then
        game_running && e2e_fail "no message box within $1 s"
        return 0
    fi
    # The text is xmessage's last argument.
    # shellcheck disable=SC2034  # read by the test scripts
    MESSAGE_TEXT="$(tr '\0' '\n' <"/proc/$pid/cmdline" | tail -n +7)"
    while [ "$(now_ms)" -lt "$deadline" ] && [ -z "$(xdotool search --onlyvisible --class xmessage 2>/dev/null)" ]; do
        sleep 0.05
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
    found="$(cd "$E2E_WORK" && find . -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | tr '\n' ' ')"
    local wanted
    wanted="$(printf '%s\n' "$@" | sed '/^$/d' | sort | tr '\n' ' ')"
    expect_eq "$found" "$wanted" "files in the working directory"
}

# --- The way through the menus, as a player takes it: a key is pressed again
# and again until the screen shows that it was taken (a key typed while a
# panel moves can be lost), each wait with a deadline.

# The main menu's box on the screen and its frame (the top rows, the same in
# both languages); the status line under the bin, where the choice of mode
# shows the highlighted mode's help and a game its goal.
MENU_BOX_TOP="350x26+250+90"
STATUS_LINE="320x65+265+645"

# menu_shown FILE: true when the screenshot shows the main menu's box,
# unstretched at its place (a few pixels may differ where the frame's
# corners let the play field through).
menu_shown() {
    local a="$E2E_TMP/menu-a.miff" b="$E2E_TMP/menu-b.miff"
    convert "$1" -crop "$MENU_BOX_TOP" +repage "$a"
    convert "$E2E_REF/panel-main-menu.bmp" -crop 350x26+0+0 +repage "$b"
    [ "$(ae_count "$(compare -metric AE "$a" "$b" null: 2>&1 || true)" "the main menu's frame")" -lt 400 ]
}

# menu_wait SECONDS NAME: screenshots until the main menu is shown.
menu_wait() {
    local deadline=$(($(now_ms) + $1 * 1000)) shot
    [ -f "$E2E_REF/panel-main-menu.bmp" ] || reference_make
    while :; do
        game_running || e2e_fail "the game ended before the main menu was shown"
        shot="$(screenshot "$2")"
        menu_shown "$shot" && return 0
        [ "$(now_ms)" -lt "$deadline" ] ||
            e2e_fail "no main menu within $1 s (test-output/$E2E_NAME/$2.png)"
        sleep 0.1
    done
}

# menu_start_game DIGIT: from the main menu, 1 ("let the tiles come") until
# the menu has gone, then, once the choice of mode shows the help of its
# first mode in the status line, DIGIT (1 mission, 2 zwonker, 3 maniac)
# until that line changes: the game has drawn its goal there. A key is
# pressed again only when the screen has not answered it within 1.5 s (a
# second 1 in the choice of mode would choose the mission game).
menu_start_game() {
    local digit=$1 deadline shot help="$E2E_TMP/mode-help.miff"
    menu_wait 20 menu
    deadline=$(($(now_ms) + 20000))
    while :; do
        [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "1 in the main menu was not taken within 20 s"
        send_keys 1
        menu_answered 1500 menu-left && break
    done
    deadline=$(($(now_ms) + 10000))
    while :; do
        game_running || e2e_fail "the game ended in the main menu"
        shot="$(screenshot mode-choice)"
        region_drawn "$shot" "$STATUS_LINE" && break
        [ "$(now_ms)" -lt "$deadline" ] ||
            e2e_fail "no choice of mode with its help lines within 10 s (test-output/$E2E_NAME/mode-choice.png)"
        sleep 0.1
    done
    convert "$shot" -crop "$STATUS_LINE" +repage "$help"
    deadline=$(($(now_ms) + 20000))
    while :; do
        [ "$(now_ms)" -lt "$deadline" ] ||
            e2e_fail "$digit in the choice of mode started no game within 20 s (test-output/$E2E_NAME/game-start.png)"
        send_keys "$digit"
        status_changed 1500 "$help" && return 0
    done
}

# menu_answered MS NAME: true when the main menu is gone within the time.
menu_answered() {
    local deadline=$(($(now_ms) + $1)) shot
    while [ "$(now_ms)" -lt "$deadline" ]; do
        game_running || e2e_fail "the game ended in the main menu"
        shot="$(screenshot "$2")"
        menu_shown "$shot" || return 0
        sleep 0.1
    done
    return 1
}

# status_changed MS PICTURE: true when the status line differs from the
# picture within the time.
status_changed() {
    local deadline=$(($(now_ms) + $1)) shot
    while [ "$(now_ms)" -lt "$deadline" ]; do
        game_running || e2e_fail "the game ended in the choice of mode"
        shot="$(screenshot game-start)"
        convert "$shot" -crop "$STATUS_LINE" +repage "$E2E_TMP/status.miff"
        [ "$(ae_count "$(compare -metric AE "$2" "$E2E_TMP/status.miff" null: 2>&1 || true)" "the status line")" -gt 0 ] &&
            return 0
        sleep 0.1
    done
    return 1
}

# menu_quit: ESC in the main menu, until the program ends (20 s at most).
menu_quit() {
    local deadline=$(($(now_ms) + 20000))
    menu_wait 20 menu-again
    while game_running; do
        [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "ESC in the main menu did not end the program within 20 s"
        send_keys Escape
        sleep 0.3
    done
}

# game_abandon: ESC held through the opening of the pause panel abandons the
# game; the main menu comes back. Held again while a panel or a sequence
# holds the game and the pause did not open.
game_abandon() {
    local presses=0 shot
    while [ "$presses" -lt 4 ]; do
        presses=$((presses + 1))
        hold_key Escape 1.6
        sleep 0.8
        game_running || e2e_fail "ESC in the game ended the program"
        shot="$(screenshot abandoned)"
        menu_shown "$shot" && return 0
        sleep 0.5
        shot="$(screenshot abandoned)"
        menu_shown "$shot" && return 0
    done
    e2e_fail "ESC held in the game did not bring back the main menu ($presses presses; test-output/$E2E_NAME/abandoned.png)"
}

# --- Leaving without the menu: what an orderly end leaves behind.

# leaving_config [huge]: a zwonk.cfg with a setting that is not the default:
# it must come back in the written file. With "huge", 20 MB of one line
# repeated come before it: the game reads its own entries out of that and
# writes a file of its own sections alone.
leaving_config() {
    : >"$E2E_WORK/zwonk.cfg"
    if [ "${1:-}" = huge ]; then
        head -c 20M < <(yes '# the same line over and over = 1') >"$E2E_WORK/zwonk.cfg"
    fi
    printf '[misc]\nlanguage = 1\n[sound]\nmusic = 3\n' >>"$E2E_WORK/zwonk.cfg"
}

# leaving_start WHERE [huge]: a fresh working directory with leaving_config, the
# game started in a window and taken with keys to WHERE: "game" (a mission
# game in progress) or "menu" (the main menu). INPUTS names the files the
# game was given besides zwonk.cfg.
leaving_start() {
    e2e_clear_work
    e2e_copy_run_files
    leaving_config "${2:-}"
    mapfile -t INPUTS < <(cd "$E2E_WORK" && find . -mindepth 1 -maxdepth 1 ! -name zwonk.cfg -printf '%f\n')
    game_start --seed 7 --windowed
    wait_for_game_window 20 windowed
    focus_game_window
    intro_pass d 60
    if [ "$1" = game ]; then
        menu_start_game 1
    else
        menu_wait 20 menu
    fi
}

# expect_files_whole WHAT: zwonk.cfg with its three sections, the kept
# setting and the default bindings; zwonk.hgh of its full size; nothing else
# but the files named by INPUTS (no temporary file left).
expect_files_whole() {
    local what=$1 section
    expect_only_files "${INPUTS[@]}" zwonk.cfg zwonk.hgh
    for section in misc sound keys; do
        grep -q "^\[$section\]" "$E2E_WORK/zwonk.cfg" || e2e_fail "$what: zwonk.cfg has no [$section]: $(cat "$E2E_WORK/zwonk.cfg")"
    done
    grep -q '^music = 3$' "$E2E_WORK/zwonk.cfg" || e2e_fail "$what: zwonk.cfg lost the music volume"
    grep -q '^left = 82$' "$E2E_WORK/zwonk.cfg" || e2e_fail "$what: zwonk.cfg does not bind left to 82"
    expect_eq "$(stat -c %s "$E2E_WORK/zwonk.hgh")" 541 "$what: size of zwonk.hgh"
}
