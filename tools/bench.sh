#!/usr/bin/env bash
# Builds the release benchmarks, runs every one and prints one table: each figure beside the
# baseline measured in the same run and the budget of docs/architecture.md where one applies.
#   bash tools/bench.sh [--no-build] [--min-time SECONDS]
# The JSON of each binary is kept in build/release/bench-results/. The GL frames need a display or
# SDL_VIDEODRIVER=offscreen (set here when unset). TS_BENCH_DIR picks the disk the store benchmarks
# save to (the default temp folder may be a tmpfs, which makes fsync free).
set -euo pipefail
cd "$(dirname "$0")/.."
build_it=1
min_time=0.2
while [ $# -gt 0 ]; do
    case "$1" in
        --no-build) build_it=0; shift ;;
        --min-time) min_time="$2"; shift 2 ;;
        *) echo "bench: unknown argument '$1'" >&2; exit 2 ;;
    esac
done
command -v python3 > /dev/null || { echo "bench: the table needs python3" >&2; exit 2; }

build=build/release
if [ "$build_it" -eq 1 ]; then
    cmake --preset release > /dev/null
    targets=$(cmake --build "$build" --target help | grep -o '^[a-z_]*_bench' | sort -u)
    cmake --build "$build" --target $targets torque-street
fi

results="$build/bench-results"
rm -rf "$results"
mkdir -p "$results"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
find "$build/bench" -type f -executable -name '*_bench' | sort | while read -r binary; do
    name="$(basename "$binary")"
    echo "bench: running $name" >&2
    "$binary" --benchmark_min_time="$min_time" --benchmark_format=json --benchmark_out="$results/$name.json" \
        --benchmark_out_format=json > /dev/null 2> "$results/$name.log" ||
        echo "bench: $name failed (see $results/$name.log)" >&2
done

# Start to first frame: the whole headless game, a fresh save folder each time (median of 7).
game="$build/app/torque-street"
if [ -x "$game" ]; then
    startup="$(for i in 1 2 3 4 5 6 7; do
        dir="$(mktemp -d)"
        start=$(date +%s%N)
        "$game" --headless --frames 1 --data-dir "$dir" > /dev/null 2>&1
        echo $(( ($(date +%s%N) - start) / 1000 ))
        rm -rf "$dir"
    done | sort -n | sed -n 4p)"
    echo "{\"benchmarks\": [{\"name\": \"StartToFirstFrame\", \"run_type\": \"iteration\", \"real_time\": $startup, \"cpu_time\": $startup, \"time_unit\": \"us\"}]}" \
        > "$results/startup.json"
fi

# The game's own scenes, offscreen at 1280x720: the frame as --stats measures it (median of the
# frames after the first ten), beside a clear + swap of the same window in the same process. The
# menu and garage at quality 3, a track and the city at every level.
if [ -x "$game" ]; then
    scene_runs="Menu:3 Garage:3"
    for q in 0 1 2 3 4; do scene_runs="$scene_runs Track1:$q City:$q"; done
    for run in $scene_runs; do
        scene="${run%%:*}" quality="${run##*:}"
        dir="$(mktemp -d)"
        printf 'store Quality = %s\nwait 90\n' "$quality" > "$dir/run.txt"
        echo "bench: running the game's $scene at quality $quality" >&2
        "$game" --scene "$scene" --frames 100 --fixed-dt 0.0166667 --stats --data-dir "$dir" \
            --script "$dir/run.txt" > "$dir/stats.txt" 2> /dev/null || true
        python3 tools/bench_table.py --stats-json "$scene" "$quality" < "$dir/stats.txt" > "$results/scene_${scene}_q${quality}.json" ||
            echo "bench: the game's $scene gave no figures" >&2
        rm -rf "$dir"
    done
fi

python3 tools/bench_table.py "$results"
