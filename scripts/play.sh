#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it headless: by default a 300-second
# autoplay from launch, printing the run report. Arguments are passed to `velmora`.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build build --target velmora -j"$(nproc)" >&2
exec ./build/bin/velmora "$@"
