#!/usr/bin/env bash
# The key redefinition and the three settings screens in the real binary,
# reached from the main menu with keys sent by xdotool, in English and in
# German: five new keys, a volume, a switch, an applied frame colour and the
# tile symbols are in zwonk.cfg after the program ends from the main menu,
# written through its temporary file. Screenshots of every screen go to
# test-output/test_settings_screens/.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data

# The part of the screen where the menu, the key redefinition and the
# settings show their panels (box coordinates plus the frame's offset).
PANELS="360x470+245+35"

# wait_settled NAME: takes screenshots until the panels' region stays the
# same for a moment (a transition has ended); prints the last one's path.
wait_settled() {
    local deadline=$(($(now_ms) + 10000)) a b
    a="$(screenshot "$1")"
    while [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.2
        b="$(screenshot "$1")"
        if [ "$(diff_count "$a" "$b" "$PANELS")" = 0 ]; then
            echo "$b"
            return 0
        fi
        a="$b"
    done
    e2e_fail "the panels did not come to rest for $1 within 10 s"
}

# answer KEY NAME: types the key until the panels change (a key that fell
# into a transition is discarded by the screen), then waits for them to
# settle; the settled picture is kept as NAME.
answer() {
    local before deadline=$(($(now_ms) + 10000)) shot
    before="$(wait_settled "$2-before")"
    while [ "$(now_ms)" -lt "$deadline" ]; do
        hold_key "$1" 0.08
        sleep 0.3
        shot="$(screenshot "$2-after")"
        if [ "$(diff_count "$before" "$shot" "$PANELS")" != 0 ]; then
            wait_settled "$2" >/dev/null
            return 0
        fi
    done
    e2e_fail "no answer to $1 on the way to $2"
}

# tap KEY...: short presses, each read once by a screen that repeats held
# keys after 80 ms or more.
tap() {
    local k
    for k in "$@"; do
        hold_key "$k" 0.04
        sleep 0.3
    done
}

# run LANGUAGE SUFFIX YES
run() {
    local language=$1 lang=$2 yes=$3
    e2e_clear_work
    e2e_copy_run_files
    printf '#edit_of_this_file_on_own_risk!\n\n[misc]\nlanguage = %s\n' "$language" >"$E2E_WORK/zwonk.cfg"
    inputs="$(cd "$E2E_WORK" && ls -A)"
    game_start --windowed --seed 7
    wait_for_game_window 20 windowed
    focus_game_window
    intro_pass "$([ "$language" = 0 ] && echo e || echo d)" 60
    wait_settled "menu-$lang" >/dev/null

    # Key redefinition: the current keys, one prompt after another, the new
    # keys; the confirmation returns to the main menu.
    answer 4 "keys-current-$lang"
    answer "$yes" "keys-prompt-$lang"
    answer p "keys-refused-$lang"
    for k in a s d f; do
        answer "$k" "keys-prompt-$k-$lang"
    done
    answer g "keys-done-$lang"
    answer "$yes" "menu-after-keys-$lang"

    # The sound screen: "tile dropped" two steps down.
    answer 5 "sound-$lang"
    tap Up Up Up Left Left
    screenshot "sound-changed-$lang" >/dev/null
    # On to the display screen: the scoring-line switch off.
    tap Down Down Down
    answer Right "display-$lang"
    tap Up Left
    screenshot "display-changed-$lang" >/dev/null
    tap Down
    answer Left "sound-again-$lang"
    # On to the colour screen: the tile symbols on, then the outer frame
    # colour three steps up, applied.
    answer Left "colours-$lang"
    tap Up Right
    screenshot "colours-symbols-$lang" >/dev/null
    tap Up Up Right Right Right
    screenshot "colours-changed-$lang" >/dev/null
    tap a
    screenshot "colours-applied-$lang" >/dev/null
    tap Up
    wait_settled "colours-ramp-$lang" >/dev/null
    # ESC leaves the settings for the main menu, ESC there the program.
    answer Escape "menu-after-settings-$lang"
    hold_key Escape 0.1
    # The closing screen that follows ends at a key.
    local deadline=$(($(now_ms) + 20000))
    while game_running && [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 1
        game_running && send_keys space
    done
    game_wait_exit 20
    expect_eq "$GAME_STATUS" 0 "$lang: status after ESC in the main menu"

    # shellcheck disable=SC2086
    expect_only_files $inputs zwonk.hgh
    local cfg="$E2E_WORK/zwonk.cfg"
    value() { awk -v s="[$1]" -v k="$2" '/^\[/ {in_s = $0 == s} in_s && $1 == k {print $3}' "$cfg"; }
    expect_eq "$(value keys left) $(value keys right) $(value keys drop) $(value keys accel) $(value keys throw)" \
        "1 19 4 6 7" "$lang: the keys in zwonk.cfg"
    expect_eq "$(value sound drop)" 8 "$lang: the landing volume in zwonk.cfg"
    expect_eq "$(value misc show_scoring) $(value misc show_stats)" "0 1" "$lang: the switches in zwonk.cfg"
    expect_eq "$(value misc Bordercolor1) $(value misc Bordercolor2)" "23 17" "$lang: the frame colours in zwonk.cfg"
    expect_eq "$(value misc tile_symbols)" 1 "$lang: the tile symbols in zwonk.cfg"
    expect_eq "$(value misc language)" "$language" "$lang: the language in zwonk.cfg"
    head -1 "$cfg" | grep -q '^#edit_of_this_file_on_own_risk!$' || e2e_fail "$lang: the header of zwonk.cfg is gone"
}

run 0 en y
run 1 de j
e2e_pass "keys, a volume, a switch, a frame colour and the tile symbols changed in both languages reached zwonk.cfg"
