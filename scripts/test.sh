#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite: first the normal
# build, then the AddressSanitizer + UndefinedBehaviorSanitizer build (skip it with
# VELMORA_SANITIZER_PASS=0), then a short run of each fuzz target (skip it with
# VELMORA_FUZZ_SECONDS=0). Without a display the tests run under a virtual one
# (xvfb-run), so the window's tests open a real window anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${VELMORA_UNDER_XVFB:-}" ]; then
  VELMORA_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${VELMORA_SANITIZER_PASS:-1}" != 0 ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCHMARKS=OFF
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
fi

fuzz_seconds=${VELMORA_FUZZ_SECONDS:-5}
if [ "$fuzz_seconds" != 0 ]; then
  ./scripts/fuzz.sh all "$fuzz_seconds"
fi
