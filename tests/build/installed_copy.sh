#!/usr/bin/env bash
# An installed copy runs from anywhere: install the build into a scratch prefix, then play
# a few seconds from an unrelated folder with no VELMORA_RESOURCES to lean on.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
test -x "$scratch/prefix/bin/velmora"
test -f "$scratch/prefix/share/velmora/settings.json"
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
env -u VELMORA_RESOURCES "$scratch/prefix/bin/velmora" --fresh --prefs "$scratch/p.sqlite" --seconds 3 \
  --report json >"$scratch/report.json"
grep -q '"frames": 180' "$scratch/report.json"
echo "the installed copy played from $scratch/elsewhere"
