# shellcheck shell=bash
# A private Xvfb, 1024 x 768 x 24 (XVFB_SCREEN, if set, gives another
# WxHxD for the scaled window). xvfb_start exports DISPLAY and sets
# XVFB_PID and XVFB_LOG (the server's messages, for failure reports);
# xvfb_stop ends it.
#
# Xvfb chooses the display number itself (-displayfd) and takes it with its
# lock file, so runs started side by side (other build folders, other
# checkouts) never end up on one display. Guessing a free number and testing
# it with xdpyinfo could not tell our server from another run's that had won
# the number: both then drove one display, and one run's games died when the
# other run stopped its server.
#
# -noreset: by default an X server resets itself whenever its last client
# disconnects, and a client that connects in that moment is thrown out. Games
# and tools come and go one after another here (a game ends, the next one
# starts), and such a start failed now and then with "cannot initialise
# Allegro" within 0.1 s.

XVFB_PID=""
XVFB_LOG=""

# xvfb_start: fails (status 1, a message on stderr) when no server came up
# within 20 s.
xvfb_start() {
    local numfile deadline n=""
    numfile="$(mktemp "${TMPDIR:-/tmp}/zwonk-xvfb-display.XXXXXX")"
    XVFB_LOG="$(mktemp "${TMPDIR:-/tmp}/zwonk-xvfb-log.XXXXXX")"
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$numfile" >"$XVFB_LOG" 2>&1 &
    XVFB_PID=$!
    deadline=$((SECONDS + 20))
    # The number is written once the server accepts connections.
    while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$XVFB_PID" 2>/dev/null; do
        n="$(tr -dc '0-9' <"$numfile")"
        if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
            break
        fi
        n=""
        sleep 0.05
    done
    if [ -z "$n" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "xvfb: the server did not start within 20 s:" >&2
        cat "$XVFB_LOG" >&2
        xvfb_stop
        rm -f "$numfile"
        return 1
    fi
    rm -f "$numfile"
    export DISPLAY=":$n"
}

xvfb_stop() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
        rm -f "$XVFB_LOG"
        XVFB_LOG=""
    fi
}
