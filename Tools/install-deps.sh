#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Usage: Tools/install-deps.sh [build|assets|all]
#   build  : compile, test and play the game (default)
#   assets : also the tools that regenerate the song, sounds, art and font
set -euo pipefail

what=${1:-build}

# libsdl2-image-dev is for the tests alone: their reference PNG decoder.
build_pkgs=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev
  libsndfile1-dev libsoxr-dev libkissfft-dev nlohmann-json3-dev libstb-dev
  xvfb xauth python3
  fonts-noto-cjk
  clang libclang-rt-14-dev
)
asset_pkgs=(
  fluidsynth fluid-soundfont-gm vorbis-tools sox
  librsvg2-bin optipng python3-fonttools python3-mido
  python3-mir-eval python3-numpy python3-scipy aubio-tools time imagemagick
)

pkgs=("${build_pkgs[@]}")
if [ "$what" = assets ] || [ "$what" = all ]; then
  pkgs+=("${asset_pkgs[@]}")
fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
