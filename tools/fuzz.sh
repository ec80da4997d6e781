#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# each on its corpus for SECONDS (default 60), all at once.
#   bash tools/fuzz.sh [SECONDS] [TARGET...]     targets: png_fuzz store_fuzz script_fuzz content_fuzz ghost_fuzz
# The seeds in fuzz/corpus/<name>/ are only read; what the fuzzer finds goes to build/fuzz/corpus/,
# and an input that crashes a target is kept as build/fuzz/artifacts/<target>-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(png_fuzz store_fuzz script_fuzz content_fuzz ghost_fuzz)

build=build/fuzz
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTS_FUZZ=ON -DTS_SANITIZE=ON -DTS_BUILD_TESTS=OFF -DTS_BUILD_BENCH=OFF \
        -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
fi
cmake --build "$build" --target "${targets[@]}" fuzz_seed_writer
bash tools/make_fuzz_seeds.sh "$build/fuzz/fuzz_seed_writer"

mkdir -p "$build/artifacts" "$build/logs"
pids=()
for t in "${targets[@]}"; do
    name="${t%_fuzz}"
    mkdir -p "$build/corpus/$name"
    "$build/fuzz/$t" "$build/corpus/$name" "fuzz/corpus/$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
        > "$build/logs/$t.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    t="${targets[$i]}"
    if wait "${pids[$i]}"; then
        runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$' || true)"
        echo "fuzz: $t clean after ${seconds} s (${runs:-?} inputs)"
    else
        failed=1
        echo "fuzz: $t FAILED; its log ($build/logs/$t.log) ends:" >&2
        tail -n 40 "$build/logs/$t.log" >&2
    fi
done
exit "$failed"
