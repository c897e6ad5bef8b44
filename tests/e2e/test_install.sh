#!/usr/bin/env bash
# Installing: cmake --install of the build into a temporary prefix, in each
# layout. The desktop entry validates, the icons are PNGs of the size their
# folder names, the manual page renders without a warning and tells the
# options and files, the AppStream metainfo validates and shows screenshots
# of docs/. The desktop entry's command, started from another
# directory in a new HOME, brings up the game; its files appear in the
# player's own folder and nowhere else (not in the current directory, not in
# the prefix, nowhere else in HOME), and the data files, the MIDI patches and
# allegro.cfg are read where they were installed.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data

BUILD_DIR="$(cd "$E2E_RUN_DIR/.." && pwd)"
SOURCE_DIR="$(cd "$(dirname "$0")/../.." && pwd)"
[ -f "$BUILD_DIR/cmake_install.cmake" ] || e2e_fail "no cmake_install.cmake in $BUILD_DIR"
for tool in desktop-file-validate man groff identify strace appstreamcli; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/packages.txt installs it)"
done

# The layouts: the install component, the command, the program, the data
# folder and the manual page under the prefix; XDG_DATA_HOME for the start
# ("-" unset, a path relative to the new HOME when it starts with "~/", else
# taken as it is) and where the player's folder must then be, under HOME.
LAYOUTS=(
    "standard bin/zwonk libexec/zwonk/zwonk share/zwonk zwonk.6 - .local/share/zwonk"
    "debian games/zwonk lib/games/zwonk/zwonk share/games/zwonk zwonk.6.gz ~/xdg-data xdg-data/zwonk"
    "standard bin/zwonk libexec/zwonk/zwonk share/zwonk zwonk.6 relative/data .local/share/zwonk"
)
PLAYER_FILES="zwonk.cfg zwonk.sav zwonk.hgh"

# What the sound system keeps for itself in HOME is not the game's: where
# PulseAudio's ALSA plugin is installed, the sound library makes
# ~/.config/pulse (a player's machine looks like that). A path of HOME,
# relative as listing gives it.
sound_system_path() {
    case "$1" in ./.config | ./.config/pulse | ./.config/pulse/*) return 0 ;; esac
    return 1
}
for check in "./.config yes" "./.config/pulse yes" "./.config/pulse/cookie yes" "./.config/zwonk.cfg no" \
    "./.config/pulsezwonk.cfg no" "./zwonk.cfg no" "./.configs no"; do
    read -r path want <<<"$check"
    got=no
    sound_system_path "$path" && got=yes
    expect_eq "$got" "$want" "whether $path is the sound system's own"
done

# Every path below a folder, one a line, sorted.
listing() { (cd "$1" && find . -mindepth 1 | sort); }

# install_into PREFIX [cmake --install options...]
install_into() {
    local prefix=$1
    shift
    cmake --install "$BUILD_DIR" --prefix "$prefix" "$@" >"$E2E_TMP/install.log" 2>&1 ||
        e2e_fail "cmake --install $* failed: $(tail -5 "$E2E_TMP/install.log")"
}

check_desktop_entry() {
    local entry="$1/share/applications/zwonk.desktop" out
    [ -f "$entry" ] || e2e_fail "no desktop entry $entry"
    out="$(desktop-file-validate "$entry" 2>&1)" || e2e_fail "desktop-file-validate: $out"
    [ -z "$out" ] || e2e_fail "desktop-file-validate: $out"
    grep -qx 'Icon=zwonk' "$entry" || e2e_fail "the desktop entry names no icon zwonk"
}

check_icons() {
    local prefix=$1 file folder size found=""
    for file in "$prefix"/share/icons/hicolor/*/apps/zwonk.png; do
        [ -f "$file" ] || e2e_fail "no icons under $prefix/share/icons/hicolor"
        folder="$(basename "$(dirname "$(dirname "$file")")")"
        size="$(identify -format '%m %wx%h %A' "$file" 2>&1)"
        case "$size" in
        "PNG $folder "[TtBb]*) found="$found ${folder%%x*}" ;;
        *) e2e_fail "icon $folder/apps/zwonk.png is '$size', not a PNG of $folder with alpha" ;;
        esac
    done
    for size in 48 128 256; do
        case " $found " in *" $size "*) ;; *) e2e_fail "no ${size}x$size icon (found:$found)" ;; esac
    done
    echo "$found"
}

# check_manual PREFIX PAGE: the page as the layout installs it (Debian's
# compressed).
check_manual() {
    local page="$1/share/man/man6/$2" warnings text word
    [ -f "$page" ] || e2e_fail "no manual page $page"
    warnings="$(zcat -f "$page" | groff -man -Tutf8 -ww -z 2>&1)"
    [ -z "$warnings" ] || e2e_fail "groff warns about the manual page: $warnings"
    warnings="$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || e2e_fail "man warns about the manual page: $warnings"
    text="$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null)"
    for word in --windowed --seed --help --version FILES CONTROLS zwonk.cfg zwonk.sav zwonk.hgh .local/share/zwonk; do
        grep -q -F -e "$word" <<<"$text" || e2e_fail "the manual page does not tell '$word'"
    done
}

# check_metainfo PREFIX: the software centres' entry validates, launches the
# installed desktop entry and shows the screenshots of docs/.
check_metainfo() {
    local files file out image images
    files=("$1"/share/metainfo/*.metainfo.xml)
    file="${files[0]}"
    if ! { [ "${#files[@]}" = 1 ] && [ -f "$file" ]; }; then
        e2e_fail "not one metainfo file in $1/share/metainfo: ${files[*]}"
    fi
    out="$(appstreamcli validate --no-net "$file" 2>&1)" || e2e_fail "appstreamcli validate: $out"
    expect_eq "$(basename "$file" .metainfo.xml)" "$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$file")" "the metainfo file's name and its id"
    grep -q '<launchable type="desktop-id">zwonk.desktop</launchable>' "$file" ||
        e2e_fail "the metainfo does not launch zwonk.desktop"
    grep -q '<content_rating type="oars-1.1"' "$file" || e2e_fail "the metainfo has no content rating"
    images="$(sed -n 's:.*<image[^>]*>[^<]*/docs/\([^<]*\)</image>.*:\1:p' "$file")"
    [ "$(wc -w <<<"$images")" -ge 3 ] || e2e_fail "the metainfo shows fewer than three screenshots of docs/: $images"
    for image in $images; do
        [ -f "$SOURCE_DIR/docs/$image" ] || e2e_fail "the metainfo's screenshot $image is not in docs/"
    done
}

# end_game: ESC until the game has ended (a pause, then leaving it, or the
# menu), within a deadline; then the signals. Sets ENDED to how it ended.
ENDED=""
end_game() {
    local deadline=$(($(now_ms) + 15000))
    while game_running && [ "$(now_ms)" -lt "$deadline" ]; do
        hold_key Escape 0.3
        local wait_until=$(($(now_ms) + 1500))
        while game_running && [ "$(now_ms)" -lt "$wait_until" ]; do sleep 0.05; done
    done
    if game_running; then
        game_kill
        ENDED="kill"
    else
        game_wait_exit 1
        ENDED="status $GAME_STATUS"
    fi
}

# run_launcher PREFIX COMMAND DATA XDG HOME_FOLDER LABEL: starts the desktop
# entry's command in a new HOME from another directory and checks where the
# files go.
run_launcher() {
    local prefix=$1 command=$2 data="$1/$3" xdg=$4 expected=$5 label=$6
    local home="$E2E_TMP/home-$label" cwd="$E2E_TMP/elsewhere-$label" trace="$E2E_TMP/trace-$label"
    mkdir -p "$home" "$cwd"
    cp "$HOME/.asoundrc" "$home/"
    local exec_line
    exec_line="$(sed -n 's/^Exec=//p' "$prefix/share/applications/zwonk.desktop")"
    local env_args=(HOME="$home" PATH="$prefix/$(dirname "$command"):$PATH")
    # shellcheck disable=SC2088  # xdg names a folder of the home as "~/...", matched as written
    case "$xdg" in
    -) ;;
    "~/"*) env_args+=(XDG_DATA_HOME="$home/${xdg#"~/"}") ;;
    *) env_args+=(XDG_DATA_HOME="$xdg") ;;
    esac
    local before_prefix before_home
    before_prefix="$(listing "$prefix")"
    before_home="$(listing "$home")"

    GAME_STATUS=""
    GAME_ARGS="$exec_line (installed, $label)"
    GAME_STARTED_MS=$(now_ms)
    # shellcheck disable=SC2086
    (cd "$cwd" && exec env -u XDG_DATA_HOME "${env_args[@]}" setsid \
        strace -f -qq --seccomp-bpf -e trace=openat,newfstatat -o "$trace" $exec_line \
        >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" </dev/null) &
    GAME_PID=$!
    wait_for_game_window 30 fullscreen
    # What PulseAudio's ALSA plugin makes where it is installed, made here on
    # every machine: it must not count as the game's.
    mkdir -p "$home/.config/pulse"
    : >"$home/.config/pulse/cookie"
    # A first start: the language prompt, then the whole intro.
    intro_pass d 90
    local folder="$home/$expected" deadline=$(($(now_ms) + 30000))
    while [ ! -f "$folder/zwonk.hgh" ]; do
        [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "$label: no zwonk.hgh in $folder within 30 s"
        game_running || e2e_fail "$label: the game ended before it wrote zwonk.hgh"
        sleep 0.1
    done
    end_game
    local ended="$ENDED"
    local left
    left="$(pgrep -f -- "$prefix/" || true)"
    [ -z "$left" ] || e2e_fail "$label: processes of the installed game left: $left"

    # The player's folder: only the game's own files, zwonk.hgh and (once
    # the game was left in order) zwonk.cfg among them; readable by the
    # player alone.
    local f
    for f in $(cd "$folder" && ls -A); do
        case " $PLAYER_FILES " in *" $f "*) ;; *) e2e_fail "$label: unexpected file $f in $folder" ;; esac
    done
    case "$ended" in status*)
        expect_eq "$ended" "status 0" "$label: how the game ended"
        [ -f "$folder/zwonk.cfg" ] || e2e_fail "$label: no zwonk.cfg in $folder after an orderly end"
        ;;
    esac
    expect_eq "$(stat -c %a "$folder")" 700 "$label: permissions of $folder"

    # Nothing anywhere else.
    expect_eq "$(listing "$cwd")" "" "$label: files in the directory it was started from"
    expect_eq "$(listing "$prefix")" "$before_prefix" "$label: files in the prefix"
    local path
    while read -r path; do
        [ -n "$path" ] || continue
        case "$path/" in "./$expected/"*) continue ;; esac
        case "./$expected/" in "$path/"*) continue ;; esac
        sound_system_path "$path" && continue
        e2e_fail "$label: new in HOME, outside ~/$expected: $path"
    done < <(comm -13 <(echo "$before_home") <(listing "$home"))
    # Every file opened for writing by its full name is in the player's
    # folder (or is the test's sound capture or a device).
    local writes
    writes="$(grep -E 'openat\(AT_FDCWD, "/[^"]*", [^)]*O_(WRONLY|RDWR)' "$trace" | grep -v ' = -1' |
        sed 's/.*openat(AT_FDCWD, "\([^"]*\)".*/\1/' |
        awk -v folder="$folder/" -v sound="$E2E_SOUND" -v pulse="$home/.config/pulse/" \
            'index($0, folder) != 1 && $0 != sound && index($0, "/dev/") != 1 && index($0, pulse) != 1' |
        sort -u)"
    expect_eq "$writes" "" "$label: files written outside $folder"
    # The shared files were found where they were installed.
    for f in zwonk.dat allegro.cfg patches.dat; do
        grep -F "\"$data/$f\"" "$trace" | grep -q -E ' = [0-9]+$' ||
            e2e_fail "$label: the game did not find $data/$f (strace: $(grep -F "/$f\"" "$trace" | head -3 | tr '\n' ';'))"
    done
    e2e_pass "$label: '$exec_line' from another directory: window $GAME_WINDOW, files in ~/$expected ($(cd "$folder" && find . -mindepth 1 -maxdepth 1 ! -name '.*' -printf '%f\n' | sort | tr '\n' ' ')), ended by $ended"
}

for case_line in "${LAYOUTS[@]}"; do
    read -r component command program data manual xdg expected <<<"$case_line"
    label="$component-xdg-${xdg//[^a-z]/}"
    prefix="$E2E_TMP/prefix-$label"
    install_into "$prefix" --component "$component"
    for f in "$command" "$program"; do
        [ -x "$prefix/$f" ] || e2e_fail "$label: no program $f in the prefix"
    done
    for f in zwonk.dat patches.dat allegro.cfg; do
        cmp -s "$prefix/$data/$f" "$E2E_RUN_DIR/$f" || e2e_fail "$label: $data/$f is not the built one"
    done
    check_desktop_entry "$prefix"
    sizes="$(check_icons "$prefix")"
    check_manual "$prefix" "$manual"
    check_metainfo "$prefix"
    e2e_pass "$label: installed; desktop entry valid, icons$sizes, manual page clean, metainfo valid"
    run_launcher "$prefix" "$command" "$data" "$xdg" "$expected" "$label"
done

# The default install is the layout the build chose.
default=standard
grep -q '^ZWONK_DEBIAN_LAYOUT:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" && default=debian
install_into "$E2E_TMP/prefix-default"
install_into "$E2E_TMP/prefix-chosen" --component "$default"
expect_eq "$(listing "$E2E_TMP/prefix-default")" "$(listing "$E2E_TMP/prefix-chosen")" "files of the default install"
e2e_pass "the default install is the $default layout"

# The program reads its data from ZWONK_DATA_DIR alone: with a data file in
# the working directory but none in that folder it is not found.
e2e_clear_work
e2e_copy_run_files
mkdir -p "$E2E_TMP/no-data"
export ZWONK_DATA_DIR="$E2E_TMP/no-data"
game_start
unset ZWONK_DATA_DIR
wait_for_message 30
game_wait_exit 20
expect_eq "$GAME_STATUS" 1 "empty ZWONK_DATA_DIR folder: exit status"
expect_eq "${MESSAGE_TEXT:-$(game_stderr)}" "file not found: zwonk.dat" "empty ZWONK_DATA_DIR folder: message"
e2e_pass "ZWONK_DATA_DIR without zwonk.dat: 'file not found: zwonk.dat', status 1"
