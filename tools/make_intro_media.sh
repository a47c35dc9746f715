#!/bin/sh
# Renders the intro clip into assets/intro/ (run at asset-preparation time; the result is
# committed). Needs Debian's ffmpeg (libtheora). The login music beside it is made by
# tools/music_gen.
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

ls -l "$out"
