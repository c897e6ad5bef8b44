# A private Xvfb on the first free display number from :99 up.
# xvfb_start exports DISPLAY and sets XVFB_PID; xvfb_stop ends it.

XVFB_PID=""

xvfb_start() {
    local n pid log deadline
    for n in $(seq 99 199); do
        if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then
            continue
        fi
        log="$(mktemp "${TMPDIR:-/tmp}/zwonk-xvfb.XXXXXX")"
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$log" 2>&1 &
        pid=$!
        deadline=$((SECONDS + 10))
        while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                rm -f "$log"
                XVFB_PID=$pid
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        # Lost a race for this number, or it would not start: try the next.
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        rm -f "$log"
    done
    echo "xvfb: no free display between :99 and :199" >&2
    return 1
}

xvfb_stop() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}
