#!/usr/bin/env bash
# Makes the intro video of the first start, assets/video/intromitsound.mp4: a few seconds of a
# dark screen on which the game's name and a message appear and flicker, under a low drone and a
# whispered line spoken by espeak-ng. Everything is drawn and synthesised here, nothing sampled.
#   apt-get install -y ffmpeg espeak-ng sox fonts-lato
# The video is committed, so the build does not need these tools; run this only to change it.
# The player counts a video under 80000 bytes as broken, so the result must stay above that
# (and, to keep the download small, below 300 KB).
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
out="$repo/assets/video/intromitsound.mp4"
font_bold=/usr/share/fonts/truetype/lato/Lato-Bold.ttf
font_light=/usr/share/fonts/truetype/lato/Lato-Light.ttf
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
seconds=7

# The voice: slow, low, close; then pitched down a little more with a small room around it.
espeak-ng -v de -s 120 -p 25 -a 120 -w "$work/voice_raw.wav" "Du bist noch wach. Ich auch."
sox "$work/voice_raw.wav" -r 44100 -c 2 "$work/voice.wav" pitch -250 reverb 40 50 60 gain -n -4 pad 2.2
# The drone: two detuned low sines with a slow swell, and a faint hiss of static.
sox -n -r 44100 -c 2 "$work/drone.wav" synth "$seconds" sine 55 sine 55.7 remix 1 2 tremolo 0.3 35 \
  vol 0.25 fade t 1.0 "$seconds" 1.5
sox -n -r 44100 -c 2 "$work/hiss.wav" synth "$seconds" pinknoise vol 0.02 fade t 0.5 "$seconds" 1.0
sox -m "$work/drone.wav" "$work/hiss.wav" "$work/voice.wav" "$work/mix.wav" trim 0 "$seconds" gain -n -1

# The picture: night blue, a vignette, the name fading in and a message line that flickers.
ffmpeg -hide_banner -loglevel error -f lavfi -i "color=c=0x0b1020:s=320x568:r=24:d=$seconds" \
  -i "$work/mix.wav" -filter_complex "\
[0:v]noise=alls=6:allf=t,vignette=PI/4,\
drawtext=fontfile=$font_bold:text='VESPERINE':fontcolor=0xece8e1:fontsize=38:\
x=(w-text_w)/2:y=h*0.40:alpha='if(lt(t,0.8),0,if(lt(t,2.2),(t-0.8)/1.4,if(lt(t,5.6),1,max(0,(6.6-t)/1.0))))',\
drawtext=fontfile=$font_light:text='1 neue Nachricht':fontcolor=0xc8283c:fontsize=20:\
x=(w-text_w)/2:y=h*0.40+56:alpha='if(lt(t,2.6),0,if(lt(t,6.2),0.55+0.45*gt(sin(t*37),-0.6),0))',\
format=yuv420p[v]" -map "[v]" -map 1:a -c:v libx264 -preset slow -crf 30 -tune grain \
  -c:a aac -b:a 64k -movflags +faststart -t "$seconds" -y "$out"
size=$(stat -c %s "$out")
echo "$out: $size bytes"
if [ "$size" -lt 80000 ] || [ "$size" -gt 300000 ]; then
  echo "the intro video should be between 80000 and 300000 bytes" >&2
  exit 1
fi
