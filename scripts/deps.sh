#!/usr/bin/env bash
# Installs the Debian packages the build needs, once; later calls find them and do nothing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libbullet-dev librecast-dev
  libsdl2-dev libimgui-dev fonts-wqy-microhei
  nlohmann-json3-dev libsqlite3-dev libspdlog-dev libcli11-dev libstb-dev
  xvfb xauth libgl1-mesa-dri libgl-dev
  clang libclang-rt-14-dev
  python3-matplotlib
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "herocity needs these Debian packages. Run as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
