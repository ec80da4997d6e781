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
shots=$(cd "$out" && pwd)
size=("$@")
# run SCRIPT [game options...]: one fresh save per script; SHOTS in it names the picture folder.
run() {
    local file=$1
    shift
    sed "s#SHOTS#$shots#g" "$file" > "$script"
    rm -rf "$data" && mkdir -p "$data"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --fixed-dt 0.016666 --data-dir "$data" \
        --script "$script" "$@" "${size[@]}"
}
dir=tools/screenshots
run $dir/garage.script
run $dir/menu_extras.script
echo "garage and menu screenshots in $out"
run $dir/tracks.script
run $dir/track2_snow.script --scene Track2
run $dir/world_edge.script --scene Track2
run $dir/driving.script
echo "track screenshots in $out"
run $dir/world.script
run $dir/city_dock.script
# Rain and dry from the same spot: seed 2 draws rain first on this track, seed 1 a dry spell.
weather_script=$(mktemp)
trap 'rm -rf "$data" "$script" "$weather_script"' EXIT
for weather in rain:2 dry:1; do
    sed "s#WEATHER#${weather%%:*}#" $dir/rain.script > "$weather_script"
    run "$weather_script" --scene Track1 --seed "${weather##*:}"
done
# A track at the lowest and at the highest quality, from the same spot.
for q in 0 4; do
    printf 'store Quality = %s\nwait 90\nscreenshot SHOTS/track_quality_%s.png\nquit\n' "$q" "$q" > "$weather_script"
    run "$weather_script" --scene Track1
done
echo "world screenshots in $out"
