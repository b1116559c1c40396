#!/usr/bin/env bash
# The browser build. Usage:
#   Tools/web.sh build         installs what is missing (Debian's emscripten, chromium, libstb-dev),
#                              builds the page into build-web/page/
#   Tools/web.sh serve [PORT]  serves build-web/page/ on http://127.0.0.1:PORT/ (default 8080)
#   Tools/web.sh test          builds, then plays the page in headless Chromium on a phone-sized
#                              touch screen and compares it with the desktop's headless renders
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-web"
cmd=${1:-build}

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi

# Debian's emscripten finds its JavaScript helpers (acorn) in Debian's node module folder, which
# a node from elsewhere does not search by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

need_packages() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

do_build() {
  need_packages emscripten libstb-dev nlohmann-json3-dev cmake
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  [ "$jobs" -gt 4 ] && jobs=4  # a shared machine: at most four compile jobs
  emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAMSINE_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$jobs" --target tamsine_page
  echo "page: $build/page/"
}

case "$cmd" in
  build)
    do_build
    ;;
  serve)
    port=${2:-8080}
    [ -f "$build/page/tamsine.wasm" ] || do_build
    echo "Serving the game at http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/page"
    ;;
  test)
    do_build
    exec "$root/Tests/web/run.sh" "$build"
    ;;
  *)
    echo "usage: Tools/web.sh build|serve [PORT]|test" >&2
    exit 2
    ;;
esac
