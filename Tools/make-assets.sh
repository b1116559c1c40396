#!/usr/bin/env bash
# Regenerates every generated asset of the game and the notes that describe them:
#   the song and its beat analysis, the title and background loops, the short sounds,
#   the sprites (SVG sources in Tools/assets/art/), the UI font subset, Assets/ASSETS.md.
# Then measures them all (Tools/assets/check.py) and writes contact sheets to $TMPDIR.
# Usage: Tools/make-assets.sh [song|loops|sfx|art|font ...]   (default: all of them)
# Set TAMSINE_SKIP_DEPS=1 to skip the package check.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
if [ "${TAMSINE_SKIP_DEPS:-0}" != 1 ]; then
  "$here/install-deps.sh" assets
fi

# Debian's interpreter: python3-numpy, -scipy, -mido and -fonttools are installed for it
PY=/usr/bin/python3
work="$(mktemp -d "${TMPDIR:-/tmp}/tamsine-assets.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export TAMSINE_ASSET_WORK="$work"
export PYTHONDONTWRITEBYTECODE=1

steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(song loops sfx art font)
cd "$here/assets"
for step in "${steps[@]}"; do
  case "$step" in
    song|loops|sfx|art|font) echo "== $step"; "$PY" "$step.py" ;;
    *) echo "unknown step: $step" >&2; exit 2 ;;
  esac
done
echo "== describe"; "$PY" describe.py
echo "== check"; "$PY" check.py
