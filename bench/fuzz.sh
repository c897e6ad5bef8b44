#!/usr/bin/env bash
# Runs every fuzz target of tests/fuzz for a million executions (FUZZ_RUNS)
# and prints its executions per second. Builds the targets with clang into
# $ZWONK_BUILD_DIR-fuzz (default build-fuzz/). Each target starts from its
# seed corpus in the repository; what it finds goes into a work folder
# (FUZZ_WORK, default a new one under /tmp): new inputs in WORK/NAME/, a
# crash, or an input that takes over 10 s, as WORK/crash-NAME-*. Copy it
# into tests/fuzz/corpus/NAME/ once the reader is mended. FUZZ_FORK=N runs N processes per target (libFuzzer's
# -fork) to get there sooner; the rate printed is then theirs together.
# FUZZ_TARGETS="NAME ..." runs only those.
# Extra arguments go to every target (for example -max_total_time=600).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZWONK_BUILD_DIR:-$root/build}"
fuzzbuild="${build%/}-fuzz"
runs="${FUZZ_RUNS:-1000000}"
fork="${FUZZ_FORK:-1}"
work="${FUZZ_WORK:-$(mktemp -d /tmp/zwonk-fuzz-work-XXXXXX)}"
cores="$(nproc)"
jobs=$((cores < 8 ? cores : 8))
read -r -a targets <<<"${FUZZ_TARGETS:-config_file saved_game high_score_table data_file}"

CC=clang CXX=clang++ cmake -S "$root" -B "$fuzzbuild" -G Ninja -DZWONK_FUZZ=ON >/dev/null
ninja -C "$fuzzbuild" -j"$jobs" fuzz_targets

mkdir -p "$work"
status=0
summary=()
for name in "${targets[@]}"; do
    mkdir -p "$work/$name"
    log="$work/$name.log"
    echo "fuzz: $name, $runs executions (log $log)"
    start=$(date +%s.%N)
    forking=()
    [ "$fork" -gt 1 ] && forking=(-fork="$fork")
    if "$fuzzbuild/tests/fuzz/fuzz_$name" -runs="$runs" "${forking[@]}" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$work/crash-$name-" "$@" "$work/$name" "$root/tests/fuzz/corpus/$name" >"$log" 2>&1; then
        result=clean
    else
        result="FAULT (see $log)"
        status=1
    fi
    seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
    # The last progress line counts the executions, with -fork too.
    executed=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
    rate=$(awk -v n="${executed:-0}" -v s="$seconds" 'BEGIN { printf "%d", (s > 0 ? n / s : 0) }')
    summary+=("$(printf '%-18s %9s executions in %6.1f s: %6s per second  %s' "$name" "${executed:-?}" "$seconds" "$rate" "$result")")
done
printf '%s\n' "${summary[@]}"
echo "fuzz: work folder $work"
exit "$status"
