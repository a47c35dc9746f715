#!/bin/sh
# Renders the intro clip and the launch music into assets/intro/ (run at asset-preparation
# time; the results are committed). Needs Debian's ffmpeg (libtheora) and sox (ogg/vorbis).
#   tools/make_intro_media.sh [content root]
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
out="$root/assets/intro"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The clip: 4.5 s at 640x360, a slow drift of deep-space gradients with a pale horizon line
# that rises, faded in from and out to the void colour.
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "gradients=s=640x360:r=24:d=4.5:c0=0x0a0a12:c1=0x16264f:c2=0x2c1645:c3=0x0a0a12:nb_colors=4:speed=0.015:seed=20261017" \
  -vf "drawbox=x=0:y=ih*0.62:w=iw:h=2:color=0xb7a4ff@0.55:t=fill,fade=t=in:st=0:d=0.8,fade=t=out:st=3.6:d=0.9,format=yuv420p" \
  -c:v libtheora -q:v 5 -an "$out/corvan_intro.ogv"

# The launch music: a soft two-chord swell with a low pulse, about 12 s, fading out.
sox -n -r 44100 -c 2 "$tmp/pad_a.wav" synth 6 sine 110 sine 164.8 sine 220 sine 329.6 tremolo 0.5 30 gain -14 fade q 1.5 6 2
sox -n -r 44100 -c 2 "$tmp/pad_b.wav" synth 6 sine 98 sine 146.8 sine 196 sine 293.7 tremolo 0.5 30 gain -14 fade q 1.5 6 2
sox -n -r 44100 -c 2 "$tmp/pulse.wav" synth 12 sine 55 tremolo 1 80 gain -20 fade q 2 12 3
sox "$tmp/pad_a.wav" "$tmp/pad_b.wav" "$tmp/pads.wav"
sox -m "$tmp/pads.wav" "$tmp/pulse.wav" -C 3 "$out/login_music.ogg" norm -3 fade q 0.5 12 2.5
ls -l "$out"
