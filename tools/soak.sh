#!/usr/bin/env bash
# Long play in the open city, headless: random driving input for a given stretch of game time
# (default 20 minutes), the game's memory sampled as it runs. Passes when the game ends cleanly and
# its resident memory after the warm-up (the first fifth of the run) grows by under 2 %.
#   bash tools/soak.sh [MINUTES] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-20}"
seed="${2:-1}"
game=${TORQUE_STREET_BIN:-./build/release/app/torque-street}
[ -x "$game" ] || { cmake --preset release >/dev/null && cmake --build --preset release --target torque-street; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The input: holds of throttle, steering, brake and handbrake of random length, and now and then
# a tap on the pause button twice (open and close), for the whole stretch.
python3 - "$minutes" "$seed" > "$work/soak.script" <<'PY'
import random, sys
minutes, seed = float(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
frames_left = int(minutes * 60 * 60)
print("# generated random driving")
print("wait 30")
held = set()
while frames_left > 0:
    for key in ("W", "S", "A", "D", "Space"):
        want = rng.random() < {"W": 0.6, "S": 0.15, "A": 0.3, "D": 0.3, "Space": 0.08}[key]
        if want and key not in held:
            print(f"key down {key}"); held.add(key)
        elif not want and key in held:
            print(f"key up {key}"); held.discard(key)
    if rng.random() < 0.02:
        print("key press Escape"); print("wait 10"); print("key press Escape")
    n = rng.randint(20, 240)
    print(f"wait {n}")
    frames_left -= n
for key in sorted(held):
    print(f"key up {key}")
print("echo soak-done")
print("quit")
PY

frames=$(( $(printf '%.0f' "$(echo "$minutes * 3600" | bc -l)") + 100000 ))
"$game" --headless --scene City --fixed-dt 0.016666 --seed "$seed" --frames "$frames" \
    --data-dir "$work/data" --script "$work/soak.script" > "$work/out.log" 2>&1 &
pid=$!
: > "$work/rss"
while kill -0 "$pid" 2>/dev/null; do
    awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null >> "$work/rss" || true
    sleep 1
done
status=0
wait "$pid" || status=$?
grep -q soak-done "$work/out.log" || { echo "soak: the run did not reach its end (exit $status)"; tail -20 "$work/out.log"; exit 1; }
[ "$status" -eq 0 ] || { echo "soak: the game exited with $status"; tail -20 "$work/out.log"; exit 1; }
python3 - "$work/rss" <<'PY'
import sys
rss = [int(x) for x in open(sys.argv[1]) if x.strip()]
if len(rss) < 10:
    print(f"soak: only {len(rss)} memory samples; run longer"); sys.exit(1)
warm = rss[len(rss) // 5]
tail = rss[-max(3, len(rss) // 20):]
end = sum(tail) / len(tail)
growth = (end - warm) / warm * 100
print(f"soak: {len(rss)} samples, after warm-up {warm / 1024:.1f} MB, at the end {end / 1024:.1f} MB, "
      f"growth {growth:+.2f} % (budget < 2 %), peak {max(rss) / 1024:.1f} MB")
sys.exit(0 if growth < 2.0 else 1)
PY
