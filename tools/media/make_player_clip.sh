#!/usr/bin/env bash
# Makes the one-second clip the video player tests play. The player refuses files below 80000
# bytes as cut short, so this clip carries a noisy picture at a high bit rate to stay above that.
# The clip is committed; only run this to change it.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/tests/media/clip_full.mp4"
ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=size=320x240:rate=25,noise=alls=12:allf=t" \
  -f lavfi -i sine=frequency=330 -t 1 -pix_fmt yuv420p -c:v libx264 -b:v 1000k -maxrate 1000k -bufsize 500k -c:a aac -shortest -y "$out"
ls -l "$out"
