#!/usr/bin/env bash
# Renders every menu and garage screen, each race track with the car driving, the city, ferry,
# school and parking, a track in rain and dry, day and dusk and at two quality levels, offscreen into
# a folder of PNGs (default: screenshots/).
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
sed "s#SHOTS#$(cd "$out" && pwd)#g" tools/screenshots/world.script > "$script"
rm -rf "$data" && mkdir -p "$data"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --fixed-dt 0.016666 --data-dir "$data" --script "$script" "$@"
# A track at the lowest and at the highest quality, from the same spot.
for q in 0 4; do
    printf 'store Quality = %s\nwait 90\nscreenshot %s/track_quality_%s.png\nquit\n' "$q" "$(cd "$out" && pwd)" "$q" > "$script"
    rm -rf "$data" && mkdir -p "$data"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --scene Track1 --fixed-dt 0.016666 --data-dir "$data" \
        --script "$script" "$@"
done
echo "world screenshots in $out"
