#!/usr/bin/env bash
# Long play, headless: the engine is started and the car driven round for a given stretch of game
# time (default 20 minutes) with throttle held and steering, braking and reversing of random
# length, the game's memory sampled as it runs and the car's position written every five seconds.
# Passes when the game ends cleanly, the car travelled at least MIN_METRES_PER_MINUTE per minute of
# game time along its sampled path (default 100 in the open city, 5 on the narrow tracks, where
# random steering spends most of the time backing off the barriers), and its resident memory grows
# by under 2 % from the end of the warm-up (the first fifth of the game time) to the end. Memory is
# sampled against game time, read from the positions printed so far, not against the wall clock: a
# headless run races through minutes of play in seconds, and a start slower or faster than the rest
# would otherwise move the warm-up.
#   bash tools/soak.sh [MINUTES] [SEED] [SCENE]        SCENE: City (default), Track1, Track2, Track3
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-20}"
seed="${2:-1}"
scene="${3:-City}"
default_per_minute=100
[ "$scene" = City ] || default_per_minute=5
min_per_minute="${MIN_METRES_PER_MINUTE:-$default_per_minute}"
game=${TORQUE_STREET_BIN:-./build/release/app/torque-street}
[ -x "$game" ] || { cmake --preset release >/dev/null && cmake --build --preset release --target torque-street; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The route: the engine started (the city's cars wait for the start button), then throttle held
# most of the time with turns, a brake now and then, now and then a reverse, and now and then the
# pause menu opened and closed. The drive is written before it runs, so it cannot see the car stall:
# each reverse is long enough (2.5 s) to back a car clear of a wall or a tree even on snow.
python3 - "$minutes" "$seed" "$scene" > "$work/soak.script" 2> "$work/where_frames" <<'PY'
import random, sys
minutes, seed, scene = float(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = random.Random(seed)
frames_left = frames_total = int(minutes * 60 * 60)
# The frame each printed position is taken at (after the opening wait), for the memory curve.
print("# frame 0", file=sys.stderr)
print("# generated drive")
print("wait 60")
if scene == "City":
    print("press EngineStartButton")
    print("wait 30")
since_where = 0
print("where tag:Player")
while frames_left > 0:
    roll = rng.random()
    if roll < 0.08:
        # Back off whatever the car may have run into, turning.
        turn = rng.choice("AD")
        print("key down S"); print(f"key down {turn}"); print("wait 150")
        print("key up S"); print(f"key up {turn}")
        n = 150
    else:
        print("key down W")
        turn = rng.choice(["A", "D", None, None])
        if turn:
            print(f"key down {turn}")
        n = rng.randint(40, 200)
        print(f"wait {n}")
        if turn:
            print(f"key up {turn}")
        if rng.random() < 0.1:
            print("key up W"); print("key down Space"); print("wait 20"); print("key up Space")
            n += 20
    if rng.random() < 0.01:
        print("key press Escape"); print("wait 10"); print("key press Escape")
        n += 10
    frames_left -= n
    since_where += n
    if since_where >= 300:
        print("where tag:Player")
        print(f"# frame {frames_total - frames_left}", file=sys.stderr)
        since_where = 0
print("key up W")
print("where tag:Player")
print("echo soak-done")
print("quit")
PY

frames=$(( $(printf '%.0f' "$(echo "$minutes * 3600" | bc -l)") + 100000 ))
"$game" --headless --scene "$scene" --fixed-dt 0.016666 --seed "$seed" --frames "$frames" \
    --data-dir "$work/data" --script "$work/soak.script" > "$work/out.log" 2>&1 &
pid=$!
: > "$work/rss"
# Each sample: resident KB and how many positions the game has printed by then.
while kill -0 "$pid" 2>/dev/null; do
    kb=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$kb" ] && echo "$kb $(grep -c '^where ' "$work/out.log" || true)" >> "$work/rss"
    sleep 0.05
done
status=0
wait "$pid" || status=$?
grep -q soak-done "$work/out.log" || { echo "soak: the run did not reach its end (exit $status)"; tail -20 "$work/out.log"; exit 1; }
[ "$status" -eq 0 ] || { echo "soak: the game exited with $status"; tail -20 "$work/out.log"; exit 1; }
python3 - "$work/rss" "$work/out.log" "$minutes" "$min_per_minute" "$scene" "$work/where_frames" <<'PY'
import math, sys
rss_path, log_path, minutes, per_minute, scene, frames_path = sys.argv[1:7]
minutes, per_minute = float(minutes), float(per_minute)
ok = True
points = [tuple(map(float, line.split()[2:5])) for line in open(log_path) if line.startswith("where ")]
travelled = sum(math.dist(a, b) for a, b in zip(points, points[1:]))
wanted = per_minute * minutes
print(f"soak: {scene}, {minutes:g} min of game time, the car travelled {travelled:.0f} m "
      f"over {len(points)} positions (at least {wanted:.0f} m wanted)")
if travelled < wanted:
    ok = False
# Game minutes at the n-th printed position; a sample taken after n positions is at least that far in.
where_minutes = [int(line.split()[2]) / 3600 for line in open(frames_path)]
samples = []
for line in open(rss_path):
    kb, seen = map(int, line.split())
    # Past the drive's last position the game is quitting and freeing its scene.
    if 0 < seen <= len(where_minutes):
        samples.append((where_minutes[seen - 1], kb))
if len(samples) < 10:
    print(f"soak: only {len(samples)} memory samples during play; run longer"); sys.exit(1)
warm_at = minutes / 5
after_warm = [kb for t, kb in samples if t >= warm_at]
if not after_warm:
    print("soak: no memory sample after the warm-up"); sys.exit(1)
warm = after_warm[0]
tail = [kb for t, kb in samples if t >= minutes * 0.95] or after_warm[-3:]
end = sum(tail) / len(tail)
growth = (end - warm) / warm * 100
curve = " ".join(f"{m}:{max(kb for t, kb in samples if int(t) == m) / 1024:.1f}"
                 for m in sorted({int(t) for t, _ in samples}))
print(f"soak: memory by game minute (MB): {curve}")
print(f"soak: {len(samples)} memory samples, at the start {samples[0][1] / 1024:.1f} MB, after the warm-up "
      f"({warm_at:g} game min) {warm / 1024:.1f} MB, at the end {end / 1024:.1f} MB, growth {growth:+.2f} % "
      f"(budget < 2 %), peak {max(kb for _, kb in samples) / 1024:.1f} MB")
sys.exit(0 if ok and growth < 2.0 else 1)
PY
