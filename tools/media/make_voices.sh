#!/usr/bin/env bash
# Speaks the story's short voice messages with espeak-ng and writes them as small mono mp3 files
# under assets/sound/: the German file as NAME.mp3, the others as LANG/NAME_LANG.mp3, the names
# the voice message entry looks for. The texts are our own; the files are committed, so the
# build needs none of these tools.
#   apt-get install -y espeak-ng ffmpeg
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/assets/sound"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out/en" "$out/fr"

# speak NAME LANG VOICE PITCH TEXT
speak() {
  local name=$1 lang=$2 voice=$3 pitch=$4 text=$5 target
  if [ "$lang" = de ]; then target="$out/$name.mp3"; else target="$out/$lang/${name}_$lang.mp3"; fi
  espeak-ng -v "$voice" -s 145 -p "$pitch" -a 160 -w "$tmp/voice.wav" "$text"
  # Mono, 22.05 kHz, 32 kbit/s: a voice stays clear and a message weighs a few kilobytes.
  ffmpeg -loglevel error -y -i "$tmp/voice.wav" -ac 1 -ar 22050 -codec:a libmp3lame -b:a 32k \
    -map_metadata -1 "$target"
}

# A contact, frightened, late at night.
speak voice_mira_01 de de+f3 55 "Hörst du das auch? Da ist jemand im Treppenhaus. Ruf mich bitte zurück."
speak voice_mira_01 en en+f3 55 "Can you hear that too? Someone is in the stairwell. Please call me back."
speak voice_mira_01 fr fr+f3 55 "Tu entends ça aussi ? Il y a quelqu'un dans l'escalier. Rappelle-moi, s'il te plaît."
speak voice_mira_02 de de+f3 55 "Das Licht ist wieder ausgegangen. Ich bleibe hier, bis du kommst."
speak voice_mira_02 en en+f3 55 "The light went out again. I'm staying here until you come."
speak voice_mira_02 fr fr+f3 55 "La lumière s'est encore éteinte. Je reste ici jusqu'à ce que tu viennes."
# The player's own answer.
speak voice_player_01 de de+m3 40 "Ich bin gleich da. Mach niemandem die Tür auf."
speak voice_player_01 en en+m3 40 "I'll be right there. Don't open the door for anyone."
speak voice_player_01 fr fr+m3 40 "J'arrive tout de suite. N'ouvre la porte à personne."
# Played when the game server holds no recording of the player's first name.
speak usernamedefaultfile de de+m7 30 "Hallo du. Ich weiß, dass du das hier hörst."
speak usernamedefaultfile en en+m7 30 "Hello you. I know that you are listening to this."
speak usernamedefaultfile fr fr+m7 30 "Salut toi. Je sais que tu écoutes ceci."

# The short cues the chat plays with its status lines (named by the line's icon). Synthesised with
# sox, like the other effects, and kept here with the chat entries' sounds.
#   apt-get install -y sox libsox-fmt-mp3
cue() { # name, then sox effects after "synth"
  local name=$1
  shift
  sox -n -r 22050 -c 1 -C 48 "$out/$name.mp3" synth "$@"
}
cue status 0.12 sine 880 fade q 0.005 0.12 0.08 vol 0.3
cue status-off 0.3 sine 660-330 fade q 0.01 0.3 0.15 vol 0.3
cue warning-yellow 0.18 triangle 520 fade q 0.005 0.18 0.08 vol 0.35
sox -n -r 22050 -c 1 -C 48 "$out/warning-red.mp3" synth 0.14 square 300 vol 0.2 : synth 0.06 sine 0 : \
  synth 0.14 square 300 vol 0.2 fade q 0.005 0.14 0.06
cue not-send 0.25 sawtooth 240-160 fade q 0.005 0.25 0.12 vol 0.2

ls -l "$out"/voice_* "$out"/usernamedefaultfile.mp3 "$out"/en/*_en.mp3 "$out"/fr/*_fr.mp3
