#!/usr/bin/env bash
# Renders the pictures of the contacts' galleries from their SVG sources in tools/media/gallery/
# into assets/picture/: each picture as <name>.jpg (640 by 800) and its square preview tile as
# <name>_prev.jpg (260 by 260, cut from the middle of the picture). The gallery rows of our story
# (tools/story/make_story.py) name these files and mark them as on the device.
#   apt-get install -y librsvg2-bin imagemagick fonts-dejavu-core
# The pictures are committed, so the build does not need these tools; run this only to change them.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
src="$repo/tools/media/gallery"
out="$repo/assets/picture"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

for svg in "$src"/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert "$svg" -o "$work/$name.png"
  convert "$work/$name.png" -strip -quality 86 "$out/$name.jpg"
  convert "$work/$name.png" -gravity center -crop 640x640+0+0 +repage -resize 260x260 \
    -strip -quality 86 "$out/${name}_prev.jpg"
done
ls -l "$out"/gallery_*.jpg
