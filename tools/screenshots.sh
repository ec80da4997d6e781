#!/usr/bin/env bash
# Renders every menu and garage screen, and each race track with the car driving, offscreen into a folder of PNGs (default: screenshots/).
#   bash tools/screenshots.sh [OUT_DIR] [--width W --height H]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
shift || true
game=${TORQUE_STREET_BIN:-./build/release/app/torque-street}
[ -x "$game" ] || { cmake --preset release >/dev/null && cmake --build --preset release --target torque-street; }
mkdir -p "$out"
data=$(mktemp -d)
script=$(mktemp)
trap 'rm -rf "$data" "$script"' EXIT
sed "s#SHOTS#$(cd "$out" && pwd)#g" tools/screenshots/garage.script > "$script"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --fixed-dt 0.016666 --data-dir "$data" --script "$script" "$@"
echo "garage screenshots in $out"
sed "s#SHOTS#$(cd "$out" && pwd)#g" tools/screenshots/tracks.script > "$script"
rm -rf "$data" && mkdir -p "$data"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --fixed-dt 0.016666 --data-dir "$data" --script "$script" "$@"
echo "track screenshots in $out"
