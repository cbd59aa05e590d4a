#!/usr/bin/env python3
"""Writes the frames of the two loading animations as SVG files into the atlas folder
assets/graphics/atlases/loading/ (baked into the "loading" atlas by the asset baker).

  spinner_<colour>_NN   the small spinner, a ring of 12 dots whose bright head turns once a
                        second (60 frames at 60 fps), in white, black and blue
  preloading_NN         the start-up animation, three dots swelling one after another
                        (60 frames, one second)

The files are committed; run this only to change the art.
"""
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "assets", "graphics", "atlases", "loading")
FRAMES = 60

SPINNER_SIZE = 80
SPINNER_COLOURS = {"white": "#ffffff", "black": "#18171d", "blue": "#2f7fd8"}
DOTS = 12


def spinner(colour, frame):
    head = 2 * math.pi * frame / FRAMES
    c = SPINNER_SIZE / 2
    ring = SPINNER_SIZE / 2 - 10
    dots = []
    for i in range(DOTS):
        angle = 2 * math.pi * i / DOTS
        # How far the dot lies behind the head, 0..1 of a turn: the tail fades out.
        behind = ((head - angle) / (2 * math.pi)) % 1.0
        opacity = 0.15 + 0.85 * (1 - behind) ** 2
        radius = 4 + 3.5 * (1 - behind) ** 3
        x = c + ring * math.sin(angle)
        y = c - ring * math.cos(angle)
        dots.append(f'  <circle cx="{x:.2f}" cy="{y:.2f}" r="{radius:.2f}" fill="{colour}" '
                    f'fill-opacity="{opacity:.3f}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SPINNER_SIZE}" height="{SPINNER_SIZE}">\n'
            + "\n".join(dots) + "\n</svg>\n")


PRE_W, PRE_H = 320, 90


def preloading(frame):
    t = frame / FRAMES
    parts = []
    for i, x in enumerate((55, 160, 265)):
        phase = (t - i / 6) % 1.0
        swell = max(0.0, math.sin(2 * math.pi * phase)) ** 2  # each dot swells for half a second
        r = 14 + 16 * swell
        glow = 0.10 + 0.25 * swell
        parts.append(f'  <circle cx="{x}" cy="45" r="{r + 9:.2f}" fill="#48876c" fill-opacity="{glow:.3f}"/>')
        parts.append(f'  <circle cx="{x}" cy="45" r="{r:.2f}" fill="#5fb08c" fill-opacity="{0.55 + 0.45 * swell:.3f}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{PRE_W}" height="{PRE_H}">\n'
            + "\n".join(parts) + "\n</svg>\n")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    for name, colour in SPINNER_COLOURS.items():
        for frame in range(FRAMES):
            write(os.path.join(OUT, "spinner", f"spinner_{name}_{frame:02d}.svg"), spinner(colour, frame))
    for frame in range(FRAMES):
        write(os.path.join(OUT, "preloading", f"preloading_{frame:02d}.svg"), preloading(frame))


if __name__ == "__main__":
    main()
