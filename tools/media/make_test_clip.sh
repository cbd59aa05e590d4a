#!/usr/bin/env bash
# Makes the one-second test clip the media tests play (a test pattern with a tone), with ffmpeg.
# The clip is committed; only run this to change it.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/tests/platform/media/clip.mp4"
ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc=size=160x120:rate=15 -f lavfi -i sine=frequency=440 \
  -t 1 -pix_fmt yuv420p -c:v libx264 -c:a aac -shortest -y "$out"
ls -l "$out"
