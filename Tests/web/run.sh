#!/usr/bin/env bash
# Runs the browser test. Usage: Tests/web/run.sh WEB_BUILD_DIR [DESKTOP_BUILD_DIR]
# Installs Chromium (Debian's) and Node with npm when missing, and puppeteer-core from the
# npm registry (a driver only: it downloads no browser).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
web=$(cd "${1:?usage: run.sh WEB_BUILD_DIR [DESKTOP_BUILD_DIR]}" && pwd)
desktop=${2:-$root/build}

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The desktop's headless runner makes the reference pictures and score.
if [ ! -x "$desktop/App/tamsine" ]; then
  "$root/Tools/build.sh" "$desktop" -DTAMSINE_SANITIZE=OFF
fi

cd "$here"
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
exec node page-test.mjs --page "$web/page" --game "$desktop/App/tamsine" --out "$web/web-test"
