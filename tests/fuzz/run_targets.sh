#!/usr/bin/env bash
# Runs each fuzz target of a build folder made with -DZWONK_FUZZ=ON for the
# given number of seconds, starting from its seed corpus in the repository
# (which it leaves as it is), two at a time on a two-core machine, all at
# once where there are more cores. Fails on any fault, leaving the input that
# caused it and the log in the work folder named. An input that takes more
# than 10 s is a fault too (a reader that hangs).
# Usage: run_targets.sh FUZZ_BUILD_DIR SECONDS
set -euo pipefail

fuzzed="$1"
seconds="$2"
# A fixed seed: the same corpus gives the same inputs in the same order, so a
# slower machine runs a shorter prefix of the sequence checked here, and a
# run's result does not depend on luck. bench/fuzz.sh explores at random.
seed="${ZWONK_FUZZ_SEED:-1}"
corpus="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus"
cores="$(nproc)"
names=(config_file saved_game high_score_table data_file)
work="$(mktemp -d "${TMPDIR:-/tmp}/zwonk-fuzz-ci-XXXXXX")"
echo "fuzz: each target for ${seconds} s from its corpus, seed $seed (work folder $work)"
together=$((cores < 4 ? 2 : 4))
failed=0
for ((first = 0; first < ${#names[@]}; first += together)); do
    pids=()
    for name in "${names[@]:first:together}"; do
        mkdir -p "$work/$name"
        "$fuzzed/tests/fuzz/fuzz_$name" -seed="$seed" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
            -artifact_prefix="$work/crash-$name-" "$work/$name" "$corpus/$name" >"$work/$name.log" 2>&1 &
        pids+=("$!")
    done
    i=0
    for name in "${names[@]:first:together}"; do
        if wait "${pids[$i]}"; then
            executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log" | tail -1)
            rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name.log" | tail -1)
            echo "fuzz: fuzz_$name clean after ${executed:-?} executions, ${rate:-?} per second"
        else
            echo "fuzz: fuzz_$name FAULT:" >&2
            grep -E 'ERROR|SUMMARY|fuzz:|Test unit written' "$work/$name.log" >&2 || tail -20 "$work/$name.log" >&2
            failed=1
        fi
        i=$((i + 1))
    done
done
if [ "$failed" != 0 ]; then
    echo "fuzz: a target found a fault; its input and log are in $work" >&2
    exit 1
fi
rm -rf "$work"
