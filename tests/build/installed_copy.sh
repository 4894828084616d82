#!/usr/bin/env bash
# An installed copy runs from anywhere: install the build into a scratch prefix, then play
# a few seconds from an unrelated folder with no VELMORA_RESOURCES to lean on, and take a
# picture there (the window module is found beside the command). Without its window
# module, or with a broken one, the copy still plays headless, and a picture is refused
# with one line and exit status 1.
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

module="$scratch/prefix/lib/velmora/velmora_window.so"
test -f "$module"
env -u VELMORA_RESOURCES "$scratch/prefix/bin/velmora" --fresh --prefs "$scratch/p.sqlite" --seconds 2 \
  --screenshot 1 shot.png --dump 1 scene.json >/dev/null
test "$(head -c 8 shot.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a"
grep -q '"scene"' scene.json
# A script that only dumps loads the module too.
printf 'at 1 dump script-scene.json\n' >dump-only.txt
env -u VELMORA_RESOURCES "$scratch/prefix/bin/velmora" --fresh --prefs "$scratch/p.sqlite" --seconds 2 \
  --script dump-only.txt >/dev/null
grep -q '"scene"' script-scene.json

# Refused pictures: the command's status and its one line, for a module broken and missing.
refused() {
  local why=$1 status=0
  env -u VELMORA_RESOURCES "$scratch/prefix/bin/velmora" --fresh --prefs "$scratch/p.sqlite" --seconds 2 \
    --screenshot 1 refused.png >/dev/null 2>"$scratch/err.txt" || status=$?
  test "$status" -eq 1
  grep -q "^velmora: the window module $module $why" "$scratch/err.txt"
  test ! -e refused.png
  # The headless play needs no module at all.
  env -u VELMORA_RESOURCES "$scratch/prefix/bin/velmora" --fresh --prefs "$scratch/p.sqlite" --seconds 1 \
    --report json | grep -q '"frames": 60'
}
printf 'not a module' >"$module"
refused "cannot be loaded: "
rm "$module"
refused "is missing"
echo "the installed copy played from $scratch/elsewhere"
