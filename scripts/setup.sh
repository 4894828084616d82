#!/usr/bin/env bash
# Installs the Debian packages the build needs. Safe to run again: packages that are
# already present are skipped, and nothing is installed when all of them are.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev libglm-dev libpugixml-dev libsqlite3-dev libcurl4-openssl-dev
  libstb-dev libcli11-dev nlohmann-json3-dev libspdlog-dev libtweeny-dev
  libgtest-dev libgmock-dev libbenchmark-dev python3
  clang libclang-rt-14-dev
  # The window, and pictures without one: SDL2, Dear ImGui, OpenGL with Mesa's software
  # renderer (EGL for off-screen), a font, and a virtual display for the window's tests.
  libsdl2-dev libimgui-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all build packages are present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
