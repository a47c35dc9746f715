#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the client needs; with
# --fuzz also what the fuzz build needs (tools/fuzz.sh).
# Quick when everything is there: apt-get update runs only when a package is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  qt6-websockets-dev qt6-svg-dev qt6-multimedia-dev
  gstreamer1.0-plugins-base
  qt6-declarative-dev qt6-quick3d-dev
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-quick3d qml6-module-qtqml-workerscript
  qt6-qpa-plugins qt6-image-formats-plugins
  libgl-dev libopengl-dev libglx-dev libgl1-mesa-dri
  zlib1g-dev libisal-dev libjemalloc-dev libsimdjson-dev libtsl-ordered-map-dev libbenchmark-dev
  xvfb xauth openssl python3 python3-websockets
  xdotool x11-apps imagemagick
  python3-fonttools fonts-noto-core fonts-inter-variable
  qt6-shadertools-dev libtinygltf-dev
  libopenal-dev libsndfile1-dev libebur128-dev sox espeak-ng
)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
