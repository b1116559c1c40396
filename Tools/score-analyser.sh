#!/usr/bin/env bash
# Builds the analyser and scores it against the shared beat set, side by side with the baseline.
# Usage: Tools/score-analyser.sh [BEATSET_DIR]   (default: the shared folder beside the repository)
# Prints score.py's per-song lines; its last line is the summary.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
beatset=${1:-$root/../shared/beatset}
build=$root/build-analysis

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tamsine -j"$(nproc)" >/dev/null
"$beatset/score.py" --baseline -- "$build/App/tamsine" analyze {audio} -o {json}
