#!/usr/bin/env bash
# Makes the phone's ring tones and the story's call recordings as small mp3 files under
# assets/sound/. The voices are spoken by espeak-ng from our own lines, roughened a little with
# sox so they sound as if they came down a phone line; German is the base language (plain
# names), English and French lie in their language folder with the language suffix.
#   apt-get install -y espeak-ng sox libsox-fmt-mp3
# Run from anywhere; the files are committed, so the build does not need these tools.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/assets/sound"
mkdir -p "$out/en" "$out/fr"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rate=(-r 22050 -c 1)

# Ring tones: the dial tone heard while an outgoing call rings (one cycle, looped by the game),
# and the phone's own ringing for an incoming call.
sox -n "${rate[@]}" -C 48 "$out/freizeichen.mp3" synth 1.0 sine 425 vol 0.35 fade q 0.02 1.0 0.02 : \
  synth 3.0 sine 0
sox -n "${rate[@]}" -C 48 "$out/Klingelton.mp3" \
  synth 0.4 sine 880 sine 1100 remix 1-2 tremolo 20 80 vol 0.3 fade q 0.01 0.4 0.02 : synth 0.2 sine 0 : \
  synth 0.4 sine 880 sine 1100 remix 1-2 tremolo 20 80 vol 0.3 fade q 0.01 0.4 0.02 : synth 1.6 sine 0

# speak NAME LANG VOICE TEXT: one recording, band-limited like a phone line, with a faint hiss.
speak() {
  local name=$1 lang=$2 voice=$3 text=$4 target
  if [[ $lang == de ]]; then target="$out/$name.mp3"; else target="$out/$lang/${name}_$lang.mp3"; fi
  espeak-ng -v "$voice" -s 135 -p 28 -w "$tmp/voice.wav" "$text"
  sox "$tmp/voice.wav" "${rate[@]}" "$tmp/line.wav" highpass 300 lowpass 3400 overdrive 4 vol 0.9 \
    pad 0.3 0.5
  sox -n "${rate[@]}" "$tmp/hiss.wav" synth "$(soxi -D "$tmp/line.wav")" pinknoise vol 0.02
  sox -m "$tmp/line.wav" "$tmp/hiss.wav" -C 32 "$target"
}

# The first-start call: an unknown caller who already knows the player.
speak firstcall de de+m3 "Hallo? Du hast mein Handy gefunden. Ich weiß, wo du wohnst. Lies die Nachrichten. Alle. Bevor es dunkel wird."
speak firstcall en en+m3 "Hello? You found my phone. I know where you live. Read the messages. All of them. Before it gets dark."
speak firstcall fr fr+m3 "Allô ? Tu as trouvé mon téléphone. Je sais où tu habites. Lis les messages. Tous. Avant la nuit."

# The call the player dials back: only breathing, then one sentence.
speak rueckruf de de+m3 "Du hast zurückgerufen. Das war ein Fehler. Ich stehe vor deiner Tür."
speak rueckruf en en+m3 "You called back. That was a mistake. I am standing outside your door."
speak rueckruf fr fr+m3 "Tu as rappelé. C'était une erreur. Je suis devant ta porte."

# The greeting when no recording speaks the player's own name.
speak usernamedefaultfile2 de de+m3 "Ich kenne deinen Namen. Ich sage ihn nur nicht am Telefon."
speak usernamedefaultfile2 en en+m3 "I know your name. I just won't say it on the phone."
speak usernamedefaultfile2 fr fr+m3 "Je connais ton nom. Je ne le dis pas au téléphone."

ls -l "$out" "$out/en" "$out/fr"
