# A private Xvfb, 1024 x 768 x 24. xvfb_start exports DISPLAY and sets
# XVFB_PID; xvfb_stop ends it.
#
# Xvfb chooses the display number itself (-displayfd) and takes it with its
# lock file, so runs started side by side (other build folders, other
# checkouts) never end up on one display. Guessing a free number and testing
# it with xdpyinfo could not tell our server from another run's that had won
# the number: both then drove one display, and one run's games died when the
# other run stopped its server.

XVFB_PID=""

# xvfb_start: fails (status 1, a message on stderr) when no server came up
# within 20 s.
xvfb_start() {
    local numfile log deadline n=""
    numfile="$(mktemp "${TMPDIR:-/tmp}/zwonk-xvfb-display.XXXXXX")"
    log="$(mktemp "${TMPDIR:-/tmp}/zwonk-xvfb-log.XXXXXX")"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numfile" >"$log" 2>&1 &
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
        cat "$log" >&2
        xvfb_stop
        rm -f "$numfile" "$log"
        return 1
    fi
    rm -f "$numfile" "$log"
    export DISPLAY=":$n"
}

xvfb_stop() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}
