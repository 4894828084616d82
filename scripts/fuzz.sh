#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs one of them for SECONDS, or every one with `all`:
#
#   scripts/fuzz.sh TARGET|all SECONDS [libFuzzer options...]
#
# The targets are the velmora_fuzz_target() lines of tests/fuzz/CMakeLists.txt. A run
# starts from the seeds in tests/fuzz/seeds/TARGET and keeps what it finds in
# build-fuzz/corpus/TARGET; a crash stops it with the input saved in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2

mapfile -t known < <(sed -n 's/^velmora_fuzz_target(\([a-z_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
if [ "$target" = all ]; then
  targets=("${known[@]}")
elif printf '%s\n' "${known[@]}" | grep -qx "$target"; then
  targets=("$target")
else
  echo "fuzz: no target '$target'; there are: ${known[*]}" >&2
  exit 2
fi

cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

for t in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$t"
  mkdir -p "$corpus"
  echo "fuzz: $t for ${seconds} s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "./build-fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="build-fuzz/$t-" "$@" \
    "$corpus" "tests/fuzz/seeds/$t"
done
