#!/bin/sh
# Renders the entry pictures (hallway, door, map) from their SVG sources (tools/media/pictures/) into
# the PNG files the game loads from assets/picture/: German names plain, other languages as
# assets/picture/<lang>/<name>_<lang>.png (a source named <name>_<lang>.svg). Needs rsvg-convert
# (Debian's librsvg2-bin). Run from anywhere; the PNGs are committed with their sources.
# The story_* pictures of our story come from make_story_pictures.sh.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
src="$here/pictures"
out="$root/assets/picture"
command -v rsvg-convert >/dev/null 2>&1 || { echo "make_pictures: rsvg-convert missing (apt-get install librsvg2-bin)" >&2; exit 1; }
mkdir -p "$out"
for svg in "$src"/*.svg; do
    name=$(basename "$svg" .svg)
    case "$name" in
    *_de) dest="$out/${name%_de}.png" ;;
    *_??) lang=${name##*_}; mkdir -p "$out/$lang"; dest="$out/$lang/$name.png" ;;
    *) dest="$out/$name.png" ;;
    esac
    rsvg-convert --format=png --output="$dest" "$svg"
    echo "make_pictures: $dest"
done
