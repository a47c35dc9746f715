#!/usr/bin/env bash
# Builds and runs the login art painter: writes assets/login/*.png, the plates as *.jpg, and assets/icon_app.png.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -fPIC "$top/tools/make_login_art.cpp" -o "$work/make_login_art" \
  $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/make_login_art" "$top"
