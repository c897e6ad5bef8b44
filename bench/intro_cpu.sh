#!/usr/bin/env bash
# CPU time of the real game, under an Xvfb of its own, while it shows the
# loading screen and the intro with nobody pressing a key (a later start:
# zwonk.cfg names English). Prints the share of one core for each second of
# wall time and the mean of each stretch: the loading screen, the tumbling
# tile, the opening titles (with their fades) and the title screen.
#
#   bench/intro_cpu.sh [RUN_DIR]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
run_dir="$(cd "${1:-$root/build/run}" && pwd)"
seconds=46

if [ ! -f "$run_dir/zwonk.dat" ]; then
    echo "intro_cpu: no zwonk.dat in $run_dir (build the game first)" >&2
    exit 1
fi

# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zwonk-bench.XXXXXX")"
game=""
cleanup() {
    if [ -n "$game" ]; then
        kill -- "-$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
    fi
    xvfb_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
xvfb_start
hz="$(getconf CLK_TCK)"

mkdir -p "$tmp/work" "$tmp/home"
printf 'pcm.!default {\n    type null\n}\n' >"$tmp/home/.asoundrc"
for f in zwonk.dat patches.dat allegro.cfg; do
    [ -f "$run_dir/$f" ] && cp "$run_dir/$f" "$tmp/work/"
done
printf '[misc]\nlanguage = 0\n' >"$tmp/work/zwonk.cfg"
(cd "$tmp/work" && HOME="$tmp/home" exec setsid "$run_dir/zwonk" >/dev/null 2>&1 </dev/null) &
game=$!

# One sample a second: ticks of user and system time of all threads.
samples=()
prev="$(awk '{print $14 + $15}' "/proc/$game/stat")"
for _ in $(seq "$seconds"); do
    sleep 1
    kill -0 "$game" 2>/dev/null || { echo "intro_cpu: the game ended early" >&2; exit 1; }
    now="$(awk '{print $14 + $15}' "/proc/$game/stat")"
    samples+=("$(((now - prev) * 100 / hz))")
    prev=$now
done
echo "CPU % of one core, second by second: ${samples[*]}"

# mean FROM TO NAME: the mean of the samples of seconds FROM to TO.
mean() {
    printf '%s\n' "${samples[@]:$(($1 - 1)):$(($2 - $1 + 1))}" |
        awk -v name="$3" '{s += $1; if ($1 > m) m = $1} END {printf "%-22s mean %5.1f %%  highest %3d %%\n", name, s / NR, m}'
}
mean 1 4 "loading screen"
mean 6 10 "tumbling tile"
mean 12 30 "opening titles"
mean 38 46 "title screen"
