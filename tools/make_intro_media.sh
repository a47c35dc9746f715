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

# The clip: 4.5 s at 1280x720 and 30 frames a second, the title scene's own pieces from
# assets/login/: the plate rises out of the void colour the intro's backdrop shows (so no frame
# is darker than the backdrop), then the mark, then the wordmark in pearl, each where the login
# screen draws it (clip point over 1920x1080, at two thirds). It ends on the whole scene with no
# fade out, so that the login screen's entrance follows without a dark frame between.
art="$root/assets/login"
ffmpeg -hide_banner -loglevel error -y \
  -loop 1 -framerate 30 -t 4.5 -i "$art/corvan_login_plate.jpg" \
  -loop 1 -framerate 30 -t 4.5 -i "$art/corvan_login_mark.png" \
  -loop 1 -framerate 30 -t 4.5 -i "$art/corvan_login_title.png" \
  -filter_complex "\
color=c=0x0a0a12:s=1280x720:r=30:d=4.5,format=rgba[void];\
[0:v]scale=1280:720:flags=lanczos,format=rgba,fade=t=in:st=0:d=1.0:alpha=1[plate];\
[1:v]scale=587:367:flags=lanczos,format=rgba,fade=t=in:st=0.6:d=1.4:alpha=1[mark];\
[2:v]scale=344:76:flags=lanczos,format=rgba,lutrgb=r=244:g=238:b=223,fade=t=in:st=1.8:d=1.2:alpha=1[title];\
[void][plate]overlay=0:0:shortest=1[a];\
[a][mark]overlay=355:47[b];\
[b][title]overlay=468:452,format=yuv420p[out]" \
  -map "[out]" -r 30 -t 4.5 -c:v libtheora -q:v 8 -an "$out/corvan_intro.ogv"

# The launch music: a soft two-chord swell with a low pulse, about 12 s, fading out.
sox -n -r 44100 -c 2 "$tmp/pad_a.wav" synth 6 sine 110 sine 164.8 sine 220 sine 329.6 tremolo 0.5 30 gain -14 fade q 1.5 6 2
sox -n -r 44100 -c 2 "$tmp/pad_b.wav" synth 6 sine 98 sine 146.8 sine 196 sine 293.7 tremolo 0.5 30 gain -14 fade q 1.5 6 2
sox -n -r 44100 -c 2 "$tmp/pulse.wav" synth 12 sine 55 tremolo 1 80 gain -20 fade q 2 12 3
sox "$tmp/pad_a.wav" "$tmp/pad_b.wav" "$tmp/pads.wav"
sox -m "$tmp/pads.wav" "$tmp/pulse.wav" -C 3 "$out/login_music.ogg" norm -3 fade q 0.5 12 2.5
ls -l "$out"
