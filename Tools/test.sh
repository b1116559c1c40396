#!/usr/bin/env bash
# Sets up a Debian machine, builds, and runs the whole test suite twice: a normal build and an
# AddressSanitizer + UBSan build. Warnings are errors in both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
Tools/install-deps.sh build

run_suite() {
  local dir=$1
  shift
  Tools/build.sh "$dir" "$@"
  # A virtual display lets the window backend's tests draw for real.
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
}

echo "== normal build"
run_suite "$root/build" -DTAMSINE_SANITIZE=OFF
echo "== AddressSanitizer + UBSan build"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite "$root/build-asan" -DTAMSINE_SANITIZE=ON -DTAMSINE_BENCH=OFF
