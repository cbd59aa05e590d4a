#!/usr/bin/env bash
# Makes the voices of our story "Haus Vesper" as small mono mp3 files under assets/sound/:
# the unknown number's whispered voice message, the player's own voice message to the inspector,
# Jonas's incoming call and the inspector's answer to the player's call. They are spoken by
# espeak-ng from our own lines and shaped with sox; the calls go down the same phone line as the
# recordings of make_calls.sh. German is the base language (plain names), English and French lie
# in their language folder with the language suffix.
#   apt-get install -y espeak-ng sox libsox-fmt-mp3
# Run from anywhere; the files are committed, so the build does not need these tools.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/assets/sound"
mkdir -p "$out/en" "$out/fr"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rate=(-r 22050 -c 1)

# The second day's voice message is a download as well: the same file lies in the file store the
# tests serve, from where a game with a server fetches it (copied there at the end).
store="$(cd "$(dirname "$0")/../.." && pwd)/tests/e2e/filestore/backgroundloads/sound"
downloaded=(voice_player1)

target() { # target NAME LANG: where the game ships that language's file
  if [[ $2 == de ]]; then echo "$out/$1.mp3"; else echo "$out/$2/${1}_$2.mp3"; fi
}

# whisper NAME LANG TEXT: the unknown number, slow and breathy, pitched far down, torn a little
# by overdrive and tremolo, with a close echo behind it as if spoken in the stairwell.
whisper() {
  local name=$1 lang=$2 text=$3
  espeak-ng -v "$lang+whisper" -s 105 -p 15 -a 180 -g 4 -w "$tmp/raw.wav" "$text"
  sox "$tmp/raw.wav" "${rate[@]}" "$tmp/voice.wav" pitch -350 overdrive 12 lowpass 3200 \
    tremolo 7 25 echo 0.8 0.7 90 0.35 reverb 30 gain -n -3 pad 0.4 0.8
  sox -n "${rate[@]}" "$tmp/hiss.wav" synth "$(soxi -D "$tmp/voice.wav")" brownnoise vol 0.03
  sox -m "$tmp/voice.wav" "$tmp/hiss.wav" -C 32 "$(target "$name" "$lang")" gain -n -3
}

# memo NAME LANG VOICE TEXT: a voice message recorded on the phone: a little hurried and close,
# the phone's small microphone cutting the lows.
memo() {
  local name=$1 lang=$2 voice=$3 text=$4
  espeak-ng -v "$voice" -s 150 -p 60 -w "$tmp/raw.wav" "$text"
  sox "$tmp/raw.wav" "${rate[@]}" "$tmp/voice.wav" gain -3 highpass 160 lowpass 6000 tremolo 4 8 \
    gain -n -3 pad 0.3 0.5
  sox -n "${rate[@]}" "$tmp/hiss.wav" synth "$(soxi -D "$tmp/voice.wav")" pinknoise vol 0.01
  sox -m "$tmp/voice.wav" "$tmp/hiss.wav" -C 32 "$(target "$name" "$lang")" gain -n -3
}

# call NAME LANG VOICE SPEED PITCH TEXT: a phone call, band-limited like a phone line with a faint
# hiss, spoken the way make_calls.sh speaks its recordings.
call() {
  local name=$1 lang=$2 voice=$3 speed=$4 pitch=$5 text=$6
  espeak-ng -v "$voice" -s "$speed" -p "$pitch" -g 2 -w "$tmp/raw.wav" "$text"
  sox "$tmp/raw.wav" "${rate[@]}" "$tmp/line.wav" gain -2 highpass 300 lowpass 3400 overdrive 4 vol 0.9 \
    pad 0.3 0.5
  sox -n "${rate[@]}" "$tmp/hiss.wav" synth "$(soxi -D "$tmp/line.wav")" pinknoise vol 0.02
  sox -m "$tmp/line.wav" "$tmp/hiss.wav" -C 32 "$(target "$name" "$lang")"
}

# The unknown number's voice message.
whisper voice_unknown1 de "Ich stehe vor deiner Tür. Mach nicht auf."
whisper voice_unknown1 en "I'm standing at your door. Don't open it."
whisper voice_unknown1 fr "Je suis devant ta porte. N'ouvre pas."

# The player's own voice message to the inspector: the new tenant, a woman's voice.
memo voice_player1 de de+f3 "Hier ist die neue Mieterin aus 3B. Bitte helfen Sie mir."
memo voice_player1 en en+f3 "This is the new tenant from 3B. Please help me."
memo voice_player1 fr fr+f3 "C'est la nouvelle locataire du 3B. Aidez-moi, s'il vous plaît."

# Jonas calls from the cellar stairs: young, quick, out of breath.
call call_jonas de de+m1 170 55 "Ich bin's, Jonas. Ich war gerade im Keller. Da ist eine Tür, die auf keinem Plan steht. Und dahinter klopft etwas. Ich schick dir das Video."
call call_jonas en en+m1 170 55 "It's me, Jonas. I was just down in the cellar. There's a door that isn't on any plan. And something is knocking behind it. I'm sending you the video."
call call_jonas fr fr+m1 170 55 "C'est moi, Jonas. J'étais à la cave à l'instant. Il y a une porte qui n'est sur aucun plan. Et derrière, quelque chose frappe. Je t'envoie la vidéo."

# Kommissar Wendt answers the player's call: older, low and calm.
call call_wendt de de+m3 150 22 "Wendt. Gut, dass Sie anrufen. Bleiben Sie heute Nacht in Ihrer Wohnung, egal was Sie hören. Ich komme morgen früh vorbei."
call call_wendt en en+m3 150 22 "Wendt. Good that you're calling. Stay in your flat tonight, no matter what you hear. I'll come by first thing tomorrow morning."
call call_wendt fr fr+m3 150 22 "Wendt. Vous avez bien fait d'appeler. Restez dans votre appartement cette nuit, quoi que vous entendiez. Je passerai demain matin."

for name in "${downloaded[@]}"; do
  for lang in de en fr; do
    mkdir -p "$store/$lang/ep2"
    cp "$(target "$name" "$lang")" "$store/$lang/ep2/$name.mp3"
  done
done

for f in "$out"/{voice_unknown1,call_jonas,call_wendt,voice_player1}.mp3 \
  "$out"/en/{voice_unknown1,call_jonas,call_wendt,voice_player1}_en.mp3 \
  "$out"/fr/{voice_unknown1,call_jonas,call_wendt,voice_player1}_fr.mp3; do
  printf '%-60s %6.2f s %7d bytes\n' "${f#"$out"/}" "$(soxi -D "$f")" "$(stat -c %s "$f")"
done
echo "The file store changed: run tools/story/make_story.py for the download list's sizes."
