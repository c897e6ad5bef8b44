#!/usr/bin/env bash
# Command-line options that end the program before it starts the library.
source "$(dirname "$0")/lib.sh" "$@"

game_run 10 --help
expect_eq "$GAME_STATUS" 0 "--help status"
game_stdout | grep -q '^Usage: zwonk' || e2e_fail "--help prints no usage"
game_stdout | grep -q -- '--windowed' || e2e_fail "--help does not name --windowed"
game_stdout | grep -q -- '--scale N' || e2e_fail "--help does not name --scale"

game_run 10 --version
expect_eq "$GAME_STATUS" 0 "--version status"
game_stdout | grep -q '^zwonk [0-9]' || e2e_fail "--version prints '$(game_stdout)'"
# One version: the manual page of the build names the one --version prints.
manual="$E2E_RUN_DIR/../dist/zwonk.6"
if [ -f "$manual" ]; then
    expect_eq "$(sed -n 's/^\.TH ZWONK 6 "" "\(zwonk [^"]*\)".*/\1/p' "$manual")" "$(game_stdout)" "version of the manual page"
fi

# Each bad command line: status 2, the usage on stderr, nothing on stdout.
for args in "--fullscreen" "-x" "extra" "--seed" "--seed abc" "--seed -1" "--seed 99999999999" "--windowed --bogus" "--scale" "--scale 0" "--scale 5" "--scale 2x" "--scale -1"; do
    # shellcheck disable=SC2086
    game_run 10 $args
    expect_eq "$GAME_STATUS" 2 "status of 'zwonk $args'"
    game_stderr | grep -q '^Usage: zwonk' || e2e_fail "'zwonk $args' prints no usage on stderr"
    expect_eq "$(game_stdout)" "" "stdout of 'zwonk $args'"
done
# shellcheck disable=SC2119  # no names: nothing may be left in the folder
expect_only_files
e2e_pass "help, version and bad options"
