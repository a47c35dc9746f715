#!/usr/bin/env bash
# Sets up, builds (development build) and runs the client against the local scripted server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash tools/setup.sh

build=${CORVAN_BUILD_DIR:-build}
cmake -S . -B "$build" -DCORVAN_DEV=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build "$build" -j "$(nproc)" --target corvan corvan_peer

port=${CORVAN_PORT:-9770}
"$build/tests/bin/corvan_peer" --plain --port "$port" --world tests/fixtures/world.json &
peer=$!
trap 'kill $peer 2>/dev/null || true' EXIT
sleep 0.3
"$build/corvan" --server=127.0.0.1:"$port" --plain "$@"
