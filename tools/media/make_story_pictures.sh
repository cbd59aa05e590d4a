#!/usr/bin/env bash
# Renders the story's pictures from their SVG sources in tools/media/story/ into assets/picture/:
# the window view, the key on the mat, the face at the pane, the cellar plan (German in the plain
# file, English and French in their language folders with translated labels) and the plan's pin.
# Photos are reduced to a palette with pngquant so each file stays a few hundred KB at most.
#   apt-get install -y librsvg2-bin pngquant fonts-dejavu-core fonts-dejavu-extra
# The pictures are committed, so the build does not need these tools; run this only to change them.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
src="$repo/tools/media/story"
out="$repo/assets/picture"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/en" "$out/fr"

# render SVG TARGET COLOURS: the SVG at its own size, quantised to at most COLOURS colours.
render() {
  local svg=$1 target=$2 colours=$3
  rsvg-convert "$svg" -o "$work/full.png"
  pngquant --force --strip --speed 1 --quality 60-95 "$colours" --output "$target" "$work/full.png"
}

render "$src/story_window.svg" "$out/story_window.png" 128
render "$src/story_key.svg" "$out/story_key.png" 128
render "$src/story_face.svg" "$out/story_face.png" 96
render "$src/story_marker.svg" "$out/story_marker.png" 64

# The plan's labels, one line per language: title, stairs, unit, corridor, coal cellar, storeroom,
# laundry, boiler room, bicycles, the red warning. Fields are separated by "|".
labels_de="Kellerplan – Haus Vesper|Treppe|Abteil|Gang|Kohlenkeller|Abstellraum 3B|Waschküche|Heizung|Fahrradkeller|nicht öffnen!"
labels_en="Cellar plan – Vesper House|Stairs|Unit|Corridor|Coal cellar|Storeroom 3B|Laundry|Boiler room|Bicycles|do not open!"
labels_fr="Plan de la cave – Maison Vesper|Escalier|Box|Couloir|Cave à charbon|Débarras 3B|Buanderie|Chaufferie|Vélos|ne pas ouvrir !"
map() {
  local lang=$1 labels=$2 target=$3
  IFS='|' read -r title stairs unit corridor coal store laundry boiler bikes warning <<<"$labels"
  sed -e "s|@TITLE@|$title|" -e "s|@STAIRS@|$stairs|" -e "s|@UNIT@|$unit|g" -e "s|@CORRIDOR@|$corridor|" \
    -e "s|@COAL@|$coal|" -e "s|@STOREROOM@|$store|" -e "s|@LAUNDRY@|$laundry|" -e "s|@BOILER@|$boiler|" \
    -e "s|@BIKES@|$bikes|" -e "s|@WARNING@|$warning|" "$src/story_map.svg.in" >"$work/story_map_$lang.svg"
  render "$work/story_map_$lang.svg" "$target" 96
}
map de "$labels_de" "$out/story_map.png"
map en "$labels_en" "$out/en/story_map_en.png"
map fr "$labels_fr" "$out/fr/story_map_fr.png"

ls -l "$out"/story_*.png "$out"/en/story_*.png "$out"/fr/story_*.png
