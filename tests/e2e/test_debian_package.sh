#!/usr/bin/env bash
# The Debian package: cpack makes zwonk_<version>_amd64.deb from the build,
# with the build's version, the Debian layout under /usr and dependencies on
# runtime libraries alone (Allegro's among them, no development package);
# lintian finds no error in it. apt-get installs it on this machine;
# /usr/games/zwonk, started in a new HOME, leads with keys through the
# loading screen and the intro to the main menu, and ESC there ends it with
# status 0 and the player's files in ~/.local/share/zwonk. Purging the
# package then leaves none of its files behind: only the player's folder
# stays.
#
# Installing needs root; a machine on which a zwonk package is installed
# already (a player's own) is left alone. Runs of this test in other
# checkouts take turns through a lock.
source "$(dirname "$0")/lib.sh" "$@"
e2e_need_data

BUILD_DIR="$(cd "$E2E_RUN_DIR/.." && pwd)"
for tool in cpack lintian apt-get dpkg-deb; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/packages.txt installs it)"
done
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: $E2E_NAME: installing a package needs root"
    exit 77
fi

# The paths the package must hold (under /), and the dependency it must have.
PACKAGE_FILES=(
    usr/games/zwonk
    usr/lib/games/zwonk/zwonk
    usr/share/games/zwonk/zwonk.dat
    usr/share/games/zwonk/patches.dat
    usr/share/games/zwonk/allegro.cfg
    usr/share/applications/zwonk.desktop
    usr/share/metainfo/org.example.zwonk.metainfo.xml
    usr/share/icons/hicolor/48x48/apps/zwonk.png
    usr/share/icons/hicolor/256x256/apps/zwonk.png
    usr/share/man/man6/zwonk.6.gz
    usr/share/doc/zwonk/copyright
    usr/share/doc/zwonk/changelog.gz
)
RUNTIME_DEPENDENCY=liballegro4.4

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")"
[ -n "$version" ] || e2e_fail "no project version in $BUILD_DIR/CMakeCache.txt"

# --- Building and checking the package.
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$E2E_TMP/package" >"$E2E_TMP/cpack.log" 2>&1 ||
    e2e_fail "cpack failed: $(tail -5 "$E2E_TMP/cpack.log")"
DEB="$E2E_TMP/package/zwonk_${version}_amd64.deb"
[ -f "$DEB" ] || e2e_fail "no $(basename "$DEB"); made: $(cd "$E2E_TMP/package" && ls ./*.deb 2>/dev/null)"

expect_eq "$(dpkg-deb -f "$DEB" Package Version Architecture Section | tr '\n' ' ')" \
    "Package: zwonk Version: $version Architecture: amd64 Section: games " "the package's control fields"
dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's:^\./::; s:/$::' | sed '/^$/d' >"$E2E_TMP/contents"
for f in "${PACKAGE_FILES[@]}"; do
    grep -qx -- "$f" "$E2E_TMP/contents" || e2e_fail "the package has no $f"
done
outside="$(grep -v -e '^usr$' -e '^usr/games' -e '^usr/lib/games' -e '^usr/lib$' -e '^usr/share' "$E2E_TMP/contents" || true)"
expect_eq "$outside" "" "package paths outside the Debian layout"
depends="$(dpkg-deb -f "$DEB" Depends)"
grep -q -E "(^|, )$RUNTIME_DEPENDENCY( |,|$)" <<<"$depends" || e2e_fail "the package does not depend on $RUNTIME_DEPENDENCY: $depends"
if grep -q -E -e '-dev( |,|$)' -e '(^|, )(cmake|g\+\+|gcc|ninja-build|pkg-config)( |,|$)' <<<"$depends"; then
    e2e_fail "the package depends on a build tool or development package: $depends"
fi
dpkg-deb -x "$DEB" "$E2E_TMP/unpacked"
program_kind="$(file -b "$E2E_TMP/unpacked/usr/lib/games/zwonk/zwonk")"
case "$program_kind" in
ELF*", stripped") ;;
*) e2e_fail "the program in the package is no stripped ELF program: $program_kind" ;;
esac

lintian --fail-on error "$DEB" >"$E2E_TMP/lintian.log" 2>&1 ||
    e2e_fail "lintian finds errors: $(grep -v 'root privileges' "$E2E_TMP/lintian.log")"
warnings="$(grep -c '^W:' "$E2E_TMP/lintian.log" || true)"
e2e_pass "$(basename "$DEB"): Depends: $depends; lintian: no error, $warnings warnings"

# --- Installing, playing, removing.
exec 8>/tmp/zwonk-debian-package-test.lock
flock -w 600 8 || e2e_fail "another run of this test held its lock for 600 s"
if dpkg-query -W -f='${Status}\n' zwonk 2>/dev/null | grep -q -v '^unknown ok not-installed$'; then
    echo "SKIP: $E2E_NAME: a zwonk package is installed on this machine already ($(dpkg-query -W -f='${Version} ${Status}' zwonk)); purge it to run this test"
    exit 77
fi

apt_run() {
    env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@" </dev/null >>"$E2E_TMP/apt.log" 2>&1
}
INSTALLED=0
package_cleanup() {
    game_kill
    if [ "$INSTALLED" = 1 ]; then
        apt_run purge zwonk || dpkg --purge zwonk >/dev/null 2>&1 || true
    fi
    e2e_cleanup
}
trap package_cleanup EXIT

# Which of the package's paths (shared folders such as usr/share/icons) the
# machine has before.
existing_paths() {
    local p
    while read -r p; do
        if [ -e "/$p" ]; then echo "$p"; fi
    done <"$E2E_TMP/contents"
}
before="$(existing_paths)"

INSTALLED=1
apt_run install --no-install-recommends "$DEB" || e2e_fail "apt-get install failed: $(tail -5 "$E2E_TMP/apt.log")"
expect_eq "$(dpkg-query -W -f='${Version} ${Status}' zwonk)" "$version install ok installed" "the installed package"
expect_eq "$(/usr/games/zwonk --version)" "zwonk $version" "/usr/games/zwonk --version"

# A player's first start with the language chosen already: a key skips the
# intro.
folder="$HOME/.local/share/zwonk"
mkdir -p "$folder"
printf '#edit_of_this_file_on_own_risk!\n\n[misc]\nlanguage = 0\n' >"$folder/zwonk.cfg"
before_home="$(cd "$HOME" && find . -mindepth 1 | sort)"
GAME_STATUS=""
GAME_ARGS="(installed: /usr/games/zwonk)"
GAME_STARTED_MS=$(now_ms)
(cd "$E2E_WORK" && exec setsid /usr/games/zwonk >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" </dev/null) &
GAME_PID=$!
wait_for_game_window 30 fullscreen
intro_pass e 90
menu_quit
game_wait_exit 30
expect_eq "$GAME_STATUS" 0 "the installed game's status after ESC in the main menu"
[ -f "$folder/zwonk.hgh" ] || e2e_fail "no zwonk.hgh in $folder"
expect_eq "$(cd "$E2E_WORK" && ls -A)" "" "files in the directory the game was started from"
new_in_home="$(comm -13 <(echo "$before_home") <(cd "$HOME" && find . -mindepth 1 | sort) | grep -v '^\./\.local/share/zwonk/' || true)"
expect_eq "$new_in_home" "" "new in HOME outside ~/.local/share/zwonk"
e2e_pass "installed: /usr/games/zwonk reached the main menu and ended with status 0; ~/.local/share/zwonk holds $(find "$folder" -mindepth 1 -maxdepth 1 -printf '%f ')"

apt_run purge zwonk || e2e_fail "apt-get purge failed: $(tail -5 "$E2E_TMP/apt.log")"
INSTALLED=0
status="$(dpkg-query -W -f='${Status}' zwonk 2>/dev/null || true)"
case "$status" in "" | "unknown ok not-installed") ;; *) e2e_fail "the package after the purge: $status" ;; esac
expect_eq "$(existing_paths)" "$before" "the package's paths on the machine after the purge, beside before"
left="$(pgrep -f /usr/lib/games/zwonk/ || true)"
expect_eq "$left" "" "processes of the installed game"
if ! { [ -f "$folder/zwonk.cfg" ] && [ -f "$folder/zwonk.hgh" ]; }; then
    e2e_fail "the purge touched the player's folder: $(ls -A "$folder" 2>&1)"
fi
e2e_pass "purged: none of its $(wc -l <"$E2E_TMP/contents") paths left but the shared folders that were there before; the player's folder kept"
