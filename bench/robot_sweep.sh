#!/usr/bin/env bash
# The robot player's sweep on simulated time: every mission 1-50 from its own
# start with ten seeds, whole mission games from mission 1 with forty seeds,
# ten zwonker games of up to sixty simulated minutes and ten maniac games up
# to eleven colours. Writes the raw runs to build/robot-sweep/runs.tsv, the
# tables to docs/robot-sweep.md and the difficulty curve to
# docs/difficulty.png (drawn by gnuplot). Prints how long it took.
#
#   bash bench/robot_sweep.sh              everything
#   bash bench/robot_sweep.sh missions     only the fifty missions
#   bash bench/robot_sweep.sh table        the table and the curve again from the last runs
#
# ROBOT_SWEEP_JOBS processes at a time (default 4), ROBOT_SWEEP_SEEDS seeds
# per mission (default 10), ROBOT_SWEEP_GAMES whole games (default 40),
# ROBOT_SWEEP_ENDLESS games of each endless mode (default 10),
# ZWONK_BUILD_DIR the build folder (default build/).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZWONK_BUILD_DIR:-$root/build}"
jobs="${ROBOT_SWEEP_JOBS:-4}"
seeds="${ROBOT_SWEEP_SEEDS:-10}"
games="${ROBOT_SWEEP_GAMES:-40}"
endless="${ROBOT_SWEEP_ENDLESS:-10}"
what="${1:-all}"
out="$build/robot-sweep"
table="$root/docs/robot-sweep.md"
plot="$root/docs/difficulty.png"

command -v gnuplot >/dev/null || { echo "robot_sweep: gnuplot is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j"$jobs" robot_sweep zwonk_data >/dev/null

mkdir -p "$out"
runs="$out/runs.tsv"
if [ "$what" = table ]; then
    [ -s "$runs" ] || { echo "robot_sweep: no runs in $runs yet" >&2; exit 1; }
    took=$(cat "$out/took")
    grep -q '^game' "$runs" && what=all
else
    began=$(date +%s)
    : > "$out/jobs"
    # The longest runs first, so that the last ones do not wait alone.
    if [ "$what" = all ]; then
        for s in $(seq 1 "$games"); do echo "game $s" >> "$out/jobs"; done
        for s in $(seq 1 "$endless"); do echo "zwonker $s"; echo "maniac $s"; done >> "$out/jobs"
    fi
    for m in $(seq 50 -1 1); do
        for s in $(seq 1 "$seeds"); do echo "mission $m $s" >> "$out/jobs"; done
    done
    # A copy of the program: a build during the sweep leaves it alone.
    cp "$build/bench/robot_sweep" "$out/robot_sweep"
    (cd "$build/run" && "$out/robot_sweep" goals > "$out/goals.tsv" &&
        xargs -P "$jobs" -L 1 "$out/robot_sweep" < "$out/jobs" > "$runs")
    took=$(( $(date +%s) - began ))
    echo "$took" > "$out/took"
fi

# Per mission: seeds accomplished, the median simulated time of those, and
# how the others ended.
awk -F'\t' -v seeds="$seeds" '
    $1 == "mission" {
        m = $2; n[m]++
        if ($4 == "accomplished") { ok[m]++; t[m, ok[m]] = $5 / 1000 }
        else fail[m, $3] = $4 " at " $10 " (seed " $3 ")"
    }
    END {
        for (m = 1; m <= 50; m++) {
            k = ok[m] + 0
            for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++)
                if (t[m, j] < t[m, i]) { x = t[m, i]; t[m, i] = t[m, j]; t[m, j] = x }
            med = k == 0 ? -1 : (k % 2 ? t[m, (k + 1) / 2] : (t[m, k / 2] + t[m, k / 2 + 1]) / 2)
            ends[m] = ""
            for (s = 1; s <= n[m]; s++)
                if ((m, s) in fail) ends[m] = ends[m] (ends[m] == "" ? "" : ", ") fail[m, s]
            printf "%d\t%d\t%d\t%.1f\t%s\n", m, k, n[m], med, ends[m] == "" ? "-" : ends[m]
        }
    }' "$runs" > "$out/missions.tsv"

{
    echo "# The robot's sweep"
    echo
    echo "Written by \`bash bench/robot_sweep.sh\` ($(date -u +%Y-%m-%d), $took s on $(nproc) cores, $jobs processes)."
    echo "Each mission is played from its own start (a saved game with the mission,"
    echo "the missions bonuses before it as the score and three lights), with seeds 1 to $seeds;"
    echo "the time is simulated play from the end of the waiting panel to the success sequence;"
    echo "a mission not accomplished shows how it ended and how far the goal's counter got."
    echo
    echo "| Mission | Goal | Seeds accomplished | Median time (s) | The others |"
    echo "|---|---|---|---|---|"
    while IFS=$'\t' read -r m ok n med ends; do
        goal=$(awk -F'\t' -v m="$m" '$1 == m { print $2 }' "$out/goals.tsv")
        [ "$med" = "-1.0" ] && med="-"
        echo "| $m | ${goal:-} | $ok of $n | $med | $ends |"
    done < "$out/missions.tsv"
    if [ "$what" = all ]; then
        echo
        echo "## Whole games"
        echo
        echo "Mission games from mission 1 through the menu with the default high-score tables,"
        echo "seeds 1 to $games: missions accomplished, how each ended, and for a game through"
        echo "all fifty the place and score in the table against the sum of the zwonk rewards"
        echo "and tallies reported on the way."
        echo
        echo "| Seed | Missions accomplished | End | Last goal's counter | Simulated time (min) | Table place | Table score | Expected score |"
        echo "|---|---|---|---|---|---|---|---|"
        awk -F'\t' '$1 == "game" { printf "| %s | %s | %s | %s | %.1f | %s | %s | %s |\n", $2, $4, $3, $3 == "accomplished" ? "-" : $13, $5 / 60000, $7 == 0 ? "-" : $7, $8 == 0 ? "-" : $8, $11 }' "$runs" | sort -t'|' -k2,2n
        echo
        echo "## Endless games"
        echo
        echo "| Mode | Seed | End | Simulated time (min) | Colours | Tiles dealt | Score |"
        echo "|---|---|---|---|---|---|---|"
        awk -F'\t' '$1 == "zwonker" || $1 == "maniac" { printf "| %s | %s | %s | %.1f | %s | %s | %s |\n", $1, $2, $3, $4 / 60000, $5, $6, $7 }' "$runs" | sort -t'|' -k2,2 -k3,3n
    fi
} > "$table"

gnuplot <<EOF
set terminal pngcairo size 900,450 font "DejaVu Sans,10"
set output "$plot"
set title "Missions from their own starts: seeds of $seeds accomplished and median simulated time"
set xlabel "mission (every tenth a bonus mission)"
set ylabel "seeds accomplished"
set y2label "median simulated time (s)"
set xrange [0.3:50.7]
set yrange [0:$seeds + 0.5]
set y2range [0:*]
set xtics 5
set mxtics 5
set ytics nomirror
set y2tics
set grid ytics
set style fill solid 0.6 border -1
set boxwidth 0.7
set key outside below center horizontal
plot "$out/missions.tsv" using 1:2 axes x1y1 with boxes lc rgb "#3b7dd8" title "seeds accomplished", \
     "" using 1:(\$4 < 0 ? 1/0 : \$4) axes x1y2 with linespoints pt 7 ps 0.6 lc rgb "#d8563b" title "median time (s)", \
     "" using 1:(\$2 == 0 ? 0.25 : 1/0) axes x1y1 with points pt 2 ps 1.5 lw 2 lc rgb "#b00000" title "no seed accomplished"
EOF

echo "robot_sweep: $(wc -l < "$runs") runs in $took s ($jobs processes); $table, $plot"
