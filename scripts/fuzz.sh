#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined behaviour
# sanitizers) and runs each for a while from the committed seed corpus.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-60}"
bash scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=address,undefined \
    -DROUNDNESS_FUZZ=ON -DROUNDNESS_BUILD_UI=OFF -DROUNDNESS_BUILD_TESTS=OFF -DROUNDNESS_BUILD_BENCH=OFF
cmake --build build-fuzz -j"$(nproc)" --target fuzz_packets fuzz_conversions
# The corpus grows while fuzzing: work on a copy, keep the committed seeds.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The targets run side by side, one per core; each is judged on its own.
targets=(packets conversions)
declare -A pids
for target in "${targets[@]}"; do
    mkdir -p "$work/$target" "$work/$target-crashes"
    cp fuzz/corpus/"$target"/* "$work/$target"/
    echo "fuzz: $target for ${seconds}s"
    build-fuzz/fuzz/fuzz_"$target" "$work/$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -artifact_prefix="$work/$target-crashes/" -print_final_stats=1 2>"$work/$target.log" &
    pids[$target]=$!
done
failed=0
for target in "${targets[@]}"; do
    if ! wait "${pids[$target]}"; then
        echo "fuzz: $target FAILED"
        tail -n 40 "$work/$target.log"
        for f in "$work/$target-crashes"/*; do
            [ -e "$f" ] && echo "fuzz: $target failed on input (base64): $(base64 -w0 "$f")"
        done
        failed=$((failed + 1))
        continue
    fi
    echo "fuzz: $target"
    grep -E '^stat::number_of_executed_units|^Done' "$work/$target.log" || true
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
