#!/usr/bin/env bash
# Sets up the machine, builds Torque Street and runs every test (unit, scene and end-to-end).
#   bash tools/test.sh          optimised build with debug info
#   bash tools/test.sh asan     AddressSanitizer + UndefinedBehaviorSanitizer build
set -euo pipefail
preset="${1:-release}"
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
