#!/usr/bin/env bash
# Configures and builds one developer build tree, warnings as errors unless the options say
# otherwise. Usage: Tools/build.sh DIR [cmake options...]
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL when set, otherwise every processor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMSINE_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j"$jobs"
