#!/usr/bin/env bash
# Sets up a Debian machine, builds the game and plays it. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
Tools/install-deps.sh build
# A player's build: a new compiler's new warnings must not stop it.
Tools/build.sh "$root/build" -DTAMSINE_SANITIZE=OFF -DTAMSINE_WERROR=OFF
exec "$root/build/App/tamsine" "$@"
