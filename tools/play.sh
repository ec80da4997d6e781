#!/usr/bin/env bash
# Sets up the machine, builds Torque Street and starts it. Extra arguments go to the game
# (for instance: bash tools/play.sh --fullscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/app/torque-street "$@"
