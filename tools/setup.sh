#!/usr/bin/env bash
# Installs the Debian packages Torque Street builds and runs with. Safe to run again.
set -euo pipefail
packages=(
  cmake ninja-build pkg-config g++ clang python3
  libsdl2-dev libepoxy-dev libimgui-dev libbullet-dev libsqlite3-dev sqlite3 libspng-dev
  zlib1g-dev libglm-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core fonts-roboto-unhinted libgl1-mesa-dri libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
echo "setup: all packages present"
