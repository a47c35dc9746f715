#!/usr/bin/env bash
# The client in a real window: Xvfb with Mesa (the renderer of most virtual machines, remote
# desktops and CI runners), the scripted peer, the login screen at rest, then a guest login
# and the map at rest, then the docked hangar with its 3D views. Prints the client's CPU (all its
# threads, share of one core) over 20 s on each, and its resident memory on the login screen, each beside the floor of the
# same run: a bare Qt window of the same size ticking at the frame rate (`corvan_bench
# --child=idle-window`).
#
#   bash bench/real_window.sh [release build dir, default build-rel] [peer, default build/tests/bin/corvan_peer]
#
# The release build needs corvan and corvan_bench; the peer comes from a test build. The map half
# needs that build configured with -DCORVAN_DEV=ON (otherwise the client ignores --plain and cannot
# reach the plain peer); the login half runs on any release build. Needs
# Debian's xvfb, xdotool, x11-apps and imagemagick (tools/setup.sh installs them). Pin it to one
# core with taskset to measure as the targets are set; CORVAN_SHOTS=DIR keeps screenshots.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build-rel}" && pwd)
peer=${2:-$top/build/tests/bin/corvan_peer}
seconds=${CORVAN_MEASURE_S:-20}
for tool in Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "REAL missing $tool (tools/setup.sh installs it)"; exit 2; }
done
[ -x "$build/corvan" ] && [ -x "$build/corvan_bench" ] || { echo "REAL build corvan and corvan_bench in $build"; exit 2; }
[ -x "$peer" ] || { echo "REAL no peer at $peer"; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=""
for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "REAL Xvfb did not start on $display"; cat "$work/xvfb.log"; exit 2; }
unset QT_QPA_PLATFORM

port=$(( 20000 + RANDOM % 20000 ))
"$peer" --plain --port "$port" --world "$top/tests/fixtures/world.json" >"$work/peer.log" 2>&1 &
pids+=($!)
sleep 0.5

# CPU ticks (user and system, all threads) and resident memory of a process.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)
cpu_pct() {  # pid -> share of one core over the measure
  local a b
  a=$(ticks "$1"); sleep "$seconds"; b=$(ticks "$1")
  awk -v d=$((b - a)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * d / hz / s}'
}
shot() { [ -n "${CORVAN_SHOTS:-}" ] && xwd -root -silent | convert xwd:- -crop 1280x720+0+0 "$CORVAN_SHOTS/$1.png" || true; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.6}"; }

# The floor: a bare window of the client's size ticking at the frame rate.
CORVAN_USER_DATA="$work/floor" "$build/corvan_bench" --child=idle-window >"$work/floor.log" 2>&1 &
floor_pid=$!
pids+=($floor_pid)
sleep 3
floor_cpu=$(cpu_pct "$floor_pid")
floor_rss=$(rss_mb "$floor_pid")
kill "$floor_pid" 2>/dev/null || true

mkdir -p "$work/user"
CORVAN_USER_DATA="$work/user" CORVAN_CONTENT_DIR="$top" "$build/corvan" --server=127.0.0.1:"$port" --plain \
  >"$work/client.log" 2>&1 &
client=$!
pids+=($client)
xdotool search --sync --name '^Corvan$' >/dev/null
# The intro plays for about six seconds; the login screen then rests.
sleep 10
# The largest window of that name (Qt Quick's offscreen surfaces carry the name too, at 1x1).
size=$(xdotool search --name '^Corvan$' getwindowgeometry %@ 2>/dev/null |
  awk '/Geometry/ {split($2, a, "x"); if (a[1] * a[2] > best) {best = a[1] * a[2]; g = $2}} END {print g}')
[ "$size" = "1280x720" ] || { echo "REAL window is $size, the clicks below are placed for 1280x720"; exit 1; }
shot login
login_cpu=$(cpu_pct "$client")
login_rss=$(rss_mb "$client")
echo "REAL login_idle cpu_pct=$login_cpu floor_cpu_pct=$floor_cpu limit_pct=20"
echo "REAL login_rss rss_mb=$login_rss floor_rss_mb=$floor_rss limit_mb=110"

if grep -q -- '--plain is ignored' "$work/client.log"; then
  echo "REAL map_idle skipped: $build is not a dev build (-DCORVAN_DEV=ON), so it ignores --plain"
  exit 1
fi

# Log in, play as a guest, answer the age ask (a month, the earliest year), continue.
click 640 560 1.2
click 640 509 1.2
click 566 351 0.5
xdotool key Down Return
sleep 0.4
click 712 351 0.5
xdotool key End Return
sleep 0.4
click 692 400 3
grep -q 'login reply' "$work/client.log" || { echo "REAL the guest login did not go through"; exit 1; }
# The map and HUD settle (the entrance, the first snapshots).
sleep 6
shot map
map_cpu=$(cpu_pct "$client")
map_rss=$(rss_mb "$client")
echo "REAL map_idle cpu_pct=$map_cpu floor_cpu_pct=$floor_cpu limit_pct=20 rss_mb=$map_rss"

# Dock beside Haven: the hangar with its hologram over the pad (drifting, so the ship view renders
# every frame) and the station window (at most 60 pictures a second at "high").
click 412 675 8
shot hangar
hangar_cpu=$(cpu_pct "$client")
hangar_rss=$(rss_mb "$client")
echo "REAL hangar_idle cpu_pct=$hangar_cpu floor_cpu_pct=$floor_cpu rss_mb=$hangar_rss floor_rss_mb=$floor_rss"
