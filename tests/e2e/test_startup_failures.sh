#!/usr/bin/env bash
# Start-up failures: a message, exit status 1, no signal, no file written.
source "$(dirname "$0")/lib.sh" "$@"

# check_failure LABEL EXPECTED_TEXT_PATTERN [game options...]: runs the game,
# reads its message box, and checks the status and the working directory.
check_failure() {
    local label=$1 pattern=$2
    shift 2
    local before
    before="$(cd "$E2E_WORK" && ls -A)"
    game_start "$@"
    wait_for_message 30
    game_wait_exit 20
    local text="$MESSAGE_TEXT"
    [ -n "$text" ] || text="$(game_stderr)"
    expect_eq "$GAME_STATUS" 1 "$label: exit status"
    echo "$text" | grep -q -E "$pattern" || e2e_fail "$label: message '$text' does not match '$pattern'"
    # shellcheck disable=SC2086
    expect_only_files $before
    e2e_pass "$label: status 1, '$(echo "$text" | head -1)'"
}

# No display: the library cannot start; the cause goes to stderr.
e2e_clear_work
e2e_copy_run_files
before="$(cd "$E2E_WORK" && ls -A)"
# shellcheck disable=SC2119  # no options: the plain start without a display
game_start_nodisplay
game_wait_exit 20
expect_eq "$GAME_STATUS" 1 "no display: exit status"
game_stderr | grep -q -i 'cannot initialise Allegro' || e2e_fail "no display: stderr '$(game_stderr)'"
# shellcheck disable=SC2086
expect_only_files $before
e2e_pass "no display: $(game_stderr | head -1)"

# No data file at all: exactly this text, and no zwonk.cfg.
e2e_clear_work
game_start
wait_for_message 30
game_wait_exit 20
expect_eq "$GAME_STATUS" 1 "missing zwonk.dat: exit status"
expect_eq "${MESSAGE_TEXT:-$(game_stderr)}" "file not found: zwonk.dat" "missing zwonk.dat: message"
expect_only_files
e2e_pass "missing zwonk.dat"

# A directory in its place cannot be read either.
mkdir "$E2E_WORK/zwonk.dat"
check_failure "zwonk.dat is a directory" '^file not found: zwonk.dat$|damaged'
rmdir "$E2E_WORK/zwonk.dat"

# Files that are not the game's data file.
e2e_clear_work
printf 'just some text\n' >"$E2E_WORK/zwonk.dat"
check_failure "text file as zwonk.dat" 'zwonk.dat is damaged'

e2e_clear_work
head -c 4096 /dev/urandom >"$E2E_WORK/zwonk.dat"
check_failure "random bytes as zwonk.dat" 'zwonk.dat is damaged'

e2e_clear_work
: >"$E2E_WORK/zwonk.dat"
check_failure "empty zwonk.dat" 'zwonk.dat is damaged'

# A data file that ends inside its first object (this made the library's
# loader crash), and one that is complete but holds the wrong objects.
e2e_clear_work
printf 'slh.ALL.\0\0\0\026BMP \0\0\020\0\0\0\020\0\0\010\0\010' >"$E2E_WORK/zwonk.dat"
check_failure "data file cut inside an object" 'zwonk.dat is damaged'

e2e_clear_work
printf 'slh.ALL.\0\0\0\001DATA\0\0\0\004\0\0\0\004abcd' >"$E2E_WORK/zwonk.dat"
check_failure "data file with the wrong objects" 'zwonk.dat is damaged'

# The real data file cut short at several places.
if [ -f "$E2E_RUN_DIR/zwonk.dat" ]; then
    size=$(stat -c %s "$E2E_RUN_DIR/zwonk.dat")
    for cut in 12 100 $((size / 3)) $((size / 2)) $((size - 1)); do
        e2e_clear_work
        head -c "$cut" "$E2E_RUN_DIR/zwonk.dat" >"$E2E_WORK/zwonk.dat"
        check_failure "zwonk.dat cut at $cut of $size bytes" 'zwonk.dat is damaged'
    done

    # The real data file with its sprite sheet's header overwritten: a colour
    # depth the library does not know (its loader freed a block twice and the
    # program aborted without a word), random bytes, and a 32767 x 32767
    # picture (which the loader would take a gigabyte for).
    sheet=$(($(grep -obUa 'BMP ' "$E2E_RUN_DIR/zwonk.dat" | head -1 | cut -d: -f1) + 12))
    damage_header() {
        e2e_clear_work
        cp "$E2E_RUN_DIR/zwonk.dat" "$E2E_WORK/zwonk.dat"
        dd of="$E2E_WORK/zwonk.dat" bs=1 seek="$sheet" conv=notrunc status=none
    }
    printf '\0\011' | damage_header
    check_failure "sprite sheet of colour depth 9" 'zwonk.dat is damaged'
    printf '\x5a\xc3\x17\x9e\x42\x0b' | damage_header
    check_failure "random bytes over the sprite sheet's header" 'zwonk.dat is damaged'
    printf '\0\010\x7f\xff\x7f\xff' | damage_header
    check_failure "sprite sheet of 32767 x 32767" 'zwonk.dat is damaged'
else
    echo "note: no zwonk.dat in the run folder; real-file damage not tried"
fi

# No sound device the game may use: a copy of the game whose allegro.cfg
# (read from beside the executable) insists on ALSA, and an ALSA
# configuration that points at a card that does not exist.
e2e_clear_work
e2e_copy_run_files
cp "$E2E_RUN_DIR/zwonk" "$E2E_WORK/zwonk"
printf '[sound]\npatches = patches.dat\ndigi_card = ALSA\n' >"$E2E_WORK/allegro.cfg"
cp "$HOME/.asoundrc" "$E2E_TMP/asoundrc.saved"
printf 'pcm.!default { type hw card 9 }\n' >"$HOME/.asoundrc"
before="$(cd "$E2E_WORK" && ls -A)"
GAME_STATUS=""
GAME_ARGS="(copy with ALSA forced)"
GAME_STARTED_MS=$(now_ms)
(cd "$E2E_WORK" && exec setsid ./zwonk >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" </dev/null) &
GAME_PID=$!
wait_for_message 30
game_wait_exit 20
mv "$E2E_TMP/asoundrc.saved" "$HOME/.asoundrc"
expect_eq "$GAME_STATUS" 1 "no sound device: exit status"
echo "$MESSAGE_TEXT" | head -1 | grep -q '^Error initialising sound system$' ||
    e2e_fail "no sound device: message '$MESSAGE_TEXT'"
# shellcheck disable=SC2086
expect_only_files $before
e2e_pass "no sound device: '$(echo "$MESSAGE_TEXT" | tr '\n' ' ')'"
