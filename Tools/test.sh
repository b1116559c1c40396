#!/usr/bin/env bash
# Sets up a Debian machine, then builds and runs the whole test suite three times, from the
# presets in CMakePresets.json: the developer build, an AddressSanitizer + UBSan build and a
# Release (-O3) build. Warnings are errors in all three.
# Usage: Tools/test.sh [PRESET...]   (default: dev asan release)
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL when set, otherwise every processor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
Tools/install-deps.sh build

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(dev asan release)

for preset in "${presets[@]}"; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  # A virtual display lets the window backend's tests draw for real.
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j"$jobs"
done
# The browser page: built with Emscripten and played in headless Chromium against the dev build's
# headless renders (about four minutes, most of it the song played in real time).
if [ $# -eq 0 ]; then
  echo "== browser page"
  Tools/web.sh test
fi
# The fuzz harnesses, 20 s each, with the full run (skipped when clang is not installed).
if [ $# -eq 0 ]; then
  echo "== fuzz harnesses"
  Tools/fuzz.sh all 20
fi
