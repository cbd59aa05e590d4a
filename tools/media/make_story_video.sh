#!/usr/bin/env bash
# Makes the story's cellar video, assets/video/story_cellar.mp4 (shipped for play without a
# server, and a download of the second day, copied into the file store the tests serve): four
# seconds of Jonas's phone video in the dark cellar corridor. The corridor is one drawn frame
# (tools/media/story/story_cellar.svg); a flashlight circle wanders over the walls and settles on
# the iron door at the end, the picture shakes with every knock behind that door, grain and a REC
# mark make it a phone recording, and the light dies at the end. The knocking is synthesised with
# sox.
#   apt-get install -y ffmpeg sox librsvg2-bin fonts-lato
# The video is committed, so the build does not need these tools; run this only to change it.
# The player counts a video under 80000 bytes as broken, so the result must stay above that
# (and, to keep the download small, below 400 KB).
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
src="$repo/tools/media/story"
out="$repo/assets/video/story_cellar.mp4"
store="$repo/tests/e2e/filestore/backgroundloads/video/default/ep2/story_cellar.mp4"
mkdir -p "$(dirname "$out")" "$(dirname "$store")"
font=/usr/share/fonts/truetype/lato/Lato-Bold.ttf
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
seconds=4
knocks=(2.55 2.95 3.3)

# The frame, a little larger than the video so that the shake can crop around in it.
rsvg-convert -w 384 -h 682 "$src/story_cellar.svg" -o "$work/frame.png"
# The flashlight's mask: a soft white disc in the middle of a black field twice the frame's size.
ffmpeg -hide_banner -loglevel error -f lavfi -i "color=black:s=768x1364,format=gray" -frames:v 1 \
  -vf "geq=lum='255*clip((1-hypot(X-384\,Y-682)/150)*1.5\,0\,1)'" -y "$work/mask.png"

# The sound: a low room tone, a shuffle of steps, then three dull knocks with a cellar's echo.
sox -n -r 44100 -c 1 "$work/room.wav" synth "$seconds" brownnoise lowpass 250 vol 0.12 \
  fade t 0.3 "$seconds" 0.6
sox -n -r 44100 -c 1 "$work/step.wav" synth 0.12 brownnoise lowpass 600 vol 0.5 fade q 0.01 0.12 0.1
sox "$work/step.wav" "$work/steps.wav" pad 0.3 0.45 repeat 3
sox -n -r 44100 -c 1 "$work/thud.wav" synth 0.35 sine 62 fade q 0.003 0.35 0.32
sox -n -r 44100 -c 1 "$work/hit.wav" synth 0.06 brownnoise fade q 0.001 0.06 0.05 vol 0.8
sox -m "$work/thud.wav" "$work/hit.wav" "$work/knock.wav" lowpass 350 reverb 50 50 80 gain -n -2
mix=("$work/room.wav" "$work/steps.wav")
for i in "${!knocks[@]}"; do
  sox "$work/knock.wav" "$work/knock$i.wav" pad "${knocks[$i]}"
  mix+=("$work/knock$i.wav")
done
sox -m "${mix[@]}" "$work/mix.wav" trim 0 "$seconds" gain -n -1 fade t 0 "$seconds" 0.4

# The shake: a small handheld wobble, and a jolt that dies away after each knock.
jolt=""
for k in "${knocks[@]}"; do jolt="$jolt+between(t\,$k\,$k+0.35)*9*exp(-(t-$k)*9)*sin((t-$k)*70)"; done
# The flashlight's path (its centre in the frame): over the left wall, across to the right door,
# then down the corridor to the iron door, where it stays and trembles.
cx="if(lt(t\,2.2)\,192+110*sin(t*2.1-1.2)\,192+(110*sin(2.2*2.1-1.2))*exp(-(t-2.2)*5))"
cy="if(lt(t\,2.2)\,360+90*sin(t*1.3+0.4)\,330+(360+90*sin(2.2*1.3+0.4)-330)*exp(-(t-2.2)*5))"

ffmpeg -hide_banner -loglevel error \
  -loop 1 -framerate 24 -t "$seconds" -i "$work/frame.png" \
  -loop 1 -framerate 24 -t "$seconds" -i "$work/mask.png" \
  -i "$work/mix.wav" -filter_complex "\
[0:v]format=gbrp,split[a][b];\
[a]lutrgb=r='val*0.20':g='val*0.21':b='val*0.27'[dark];\
[b]lutrgb=r='min(255\,val*1.25)':g='min(255\,val*1.12)':b='val*0.9'[lit];\
[1:v]format=gray,crop=384:682:x='384-($cx)':y='682-($cy)',format=gbrp[mask];\
[dark][lit][mask]maskedmerge,\
crop=360:640:x='12+3*sin(t*5.3)$jolt':y='21+3*sin(t*4.1+1)$jolt',\
noise=alls=12:allf=t,vignette=PI/3.5,\
eq=brightness='-0.04*gt(sin(t*53)\,0.93)':eval=frame,\
drawbox=x=22:y=28:w=12:h=12:color=0xd01a24@1:t=fill:enable='lt(mod(t\,1)\,0.6)',\
drawtext=fontfile=$font:text='REC':fontcolor=0xe8e4dc:fontsize=18:x=42:y=25,\
fade=out:st=3.55:d=0.45,format=yuv420p[v]" \
  -map "[v]" -map 2:a -c:v libx264 -preset slow -crf 25 -tune grain -r 24 \
  -c:a aac -b:a 64k -ac 1 -movflags +faststart -t "$seconds" -y "$out"
size=$(stat -c %s "$out")
echo "$out: $size bytes"
if [ "$size" -lt 80000 ] || [ "$size" -gt 400000 ]; then
  echo "the cellar video should be between 80000 and 400000 bytes" >&2
  exit 1
fi
cp "$out" "$store"
