#!/usr/bin/env bash
# Makes the game's placeholder sound effects and its quiet music loop as mp3 files under
# assets/sound/, one file per sound name, all synthesised with sox (no samples from anywhere).
#   apt-get install -y sox libsox-fmt-mp3
# Run from anywhere; the files are committed, so the build does not need sox.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/assets/sound"
mkdir -p "$out"
rate=(-r 44100 -c 1)

make() { # name, then sox effects after "synth"
  local name=$1
  shift
  sox -n "${rate[@]}" -C 96 "$out/$name.mp3" synth "$@"
}

# A short tick for taps on buttons, list entries and pad keys.
make click 0.06 sine 1800 fade q 0.002 0.06 0.05 vol 0.35
# A soft two-note rise when a popup opens.
sox -n "${rate[@]}" -C 96 "$out/popup.mp3" synth 0.09 sine 660 fade q 0.005 0.09 0.04 vol 0.4 : \
  synth 0.14 sine 990 fade q 0.005 0.14 0.08 vol 0.4
# Incoming message: a bright double blip.
sox -n "${rate[@]}" -C 96 "$out/message_annie.mp3" synth 0.07 sine 1320 fade q 0.003 0.07 0.03 vol 0.45 : \
  synth 0.05 sine 0 : synth 0.09 sine 1760 fade q 0.003 0.09 0.05 vol 0.45
# The player's own message: one low blip.
make message_user 0.12 sine 740 fade q 0.004 0.12 0.08 vol 0.4
# A decision waits elsewhere: a gentle upward sweep.
make erscheinen 0.35 sine 500-1100 fade q 0.02 0.35 0.15 vol 0.35
# A contact goes offline: a downward sweep.
make verlassen 0.4 sine 900-300 fade q 0.02 0.4 0.2 vol 0.35
# A call is hung up: three short busy tones.
sox -n "${rate[@]}" -C 96 "$out/auflegen.mp3" synth 0.12 sine 425 vol 0.4 : synth 0.08 sine 0 : \
  synth 0.12 sine 425 vol 0.4 : synth 0.08 sine 0 : synth 0.12 sine 425 vol 0.4
# The skull effect: a harsh pulsing square.
make alarm 0.8 square 220 tremolo 12 90 fade q 0.01 0.8 0.2 vol 0.25
# Minigame board: a block is marked, four merge, a bomb steps.
make sound-markieren 0.05 triangle 1500 fade q 0.002 0.05 0.03 vol 0.35
make 4erblock 0.3 sine 600-1400 fade q 0.01 0.3 0.12 vol 0.35
make bombstep 0.25 brownnoise fade q 0.005 0.25 0.2 vol 0.6
# Minigame board: ice cracks, rocks break, crossed bars snap, a cage breaks, fire spreads, a bomb
# reaches its last stage.
make glas 0.18 whitenoise vol 0.35 highpass 3000 fade q 0.002 0.18 0.15
make steine 0.3 brownnoise lowpass 400 fade q 0.005 0.3 0.25 vol 0.8
sox -n "${rate[@]}" -C 96 "$out/ketten.mp3" synth 0.05 square 1900 fade q 0.002 0.05 0.04 vol 0.18 : \
  synth 0.03 sine 0 : synth 0.06 square 2300 fade q 0.002 0.06 0.05 vol 0.18
make eis 0.22 whitenoise vol 0.3 highpass 5000 tremolo 40 80 fade q 0.002 0.22 0.18
make burn 0.45 pinknoise lowpass 1200 fade q 0.08 0.45 0.3 vol 0.45
make bomb-finish 0.6 brownnoise lowpass 250 fade q 0.005 0.6 0.5 vol 0.9
# Minigame page: a level won (a rising arpeggio) and lost (a falling pair).
sox -n "${rate[@]}" -C 96 "$out/spiel-gewonnen.mp3" synth 0.1 sine 523 fade q 0.005 0.1 0.04 vol 0.4 : \
  synth 0.1 sine 659 fade q 0.005 0.1 0.04 vol 0.4 : synth 0.1 sine 784 fade q 0.005 0.1 0.04 vol 0.4 : \
  synth 0.3 sine 1047 fade q 0.005 0.3 0.2 vol 0.4
sox -n "${rate[@]}" -C 96 "$out/spiel-verloren.mp3" synth 0.2 triangle 392 fade q 0.005 0.2 0.08 vol 0.4 : \
  synth 0.4 triangle 262 fade q 0.005 0.4 0.3 vol 0.4

# The music loop: a quiet minor drone with a slow swell, 8 s, seamless at both ends.
sox -n "${rate[@]}" -C 64 "$out/bg_track07.mp3" synth 8 sine 110 sine 130.8 sine 164.8 \
  remix 1-3 tremolo 0.25 40 vol 0.12 fade t 0.05 8 0.05
ls -l "$out"
