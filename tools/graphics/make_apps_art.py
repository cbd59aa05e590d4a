#!/usr/bin/env python3
"""Draws the art of the phone's apps as SVG into assets/graphics/atlases/apps/:
the twenty avatars the player can choose, the mood smileys and the picture of the empty notes app.
Run it after changing a drawing: python3 tools/graphics/make_apps_art.py
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "graphics", "atlases", "apps")

SKINS = ["#f1c8a5", "#d9a784", "#b98062", "#8d5a3e", "#6b4330"]
HAIRS = ["#1e1a18", "#4a3426", "#8a5a32", "#c9a15a", "#6e6e6e", "#a8412f", "#2d2f45"]
SHIRTS = ["#2f5d7a", "#7a2f3a", "#3f6f4a", "#5a4a7a", "#8a6a3f", "#3f7a80", "#4d4d57", "#9a5b2e"]
GROUNDS = [("#2a3346", "#121722"), ("#3a2a2e", "#1a1114"), ("#263a33", "#0f1a16"), ("#33304a", "#14121f")]


def hair(style, color):
    if style == 0:  # short
        return '<path d="M80 108 C74 48 182 48 176 108 C168 88 150 80 128 80 C106 80 88 88 80 108 Z" fill="%s"/>' % color
    if style == 1:  # long
        return ('<path d="M76 118 C66 40 190 40 180 118 L186 190 C170 176 168 150 170 112 C160 90 96 90 86 112 '
                'C88 150 86 176 70 190 Z" fill="%s"/>' % color)
    if style == 2:  # bun
        return ('<circle cx="128" cy="58" r="22" fill="%s"/><path d="M80 110 C72 52 184 52 176 110 C166 86 90 86 80 110 Z" '
                'fill="%s"/>' % (color, color))
    if style == 3:  # cap
        return ('<path d="M78 100 C78 56 178 56 178 100 Z" fill="%s"/><rect x="120" y="94" width="76" height="10" rx="5" '
                'fill="%s"/>' % (color, color))
    return ''  # bald


def avatar(i):
    skin = SKINS[i % len(SKINS)]
    hair_color = HAIRS[(i * 3) % len(HAIRS)]
    shirt = SHIRTS[(i * 5) % len(SHIRTS)]
    top, bottom = GROUNDS[i % len(GROUNDS)]
    style = i % 5
    glasses = i % 4 == 3
    beard = i % 6 == 1
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256">',
        '<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
        '<stop offset="1" stop-color="%s"/></linearGradient>'
        '<clipPath id="c"><circle cx="128" cy="128" r="126"/></clipPath></defs>' % (top, bottom),
        '<circle cx="128" cy="128" r="126" fill="url(#bg)"/>',
        '<g clip-path="url(#c)">',
        '<path d="M34 256 C40 196 84 172 128 172 C172 172 216 196 222 256 Z" fill="%s"/>' % shirt,
        '<rect x="112" y="140" width="32" height="44" rx="12" fill="%s"/>' % skin,
        '<ellipse cx="128" cy="112" rx="46" ry="54" fill="%s"/>' % skin,
        '<circle cx="110" cy="112" r="5" fill="#1b1b22"/><circle cx="146" cy="112" r="5" fill="#1b1b22"/>',
        '<path d="M114 140 Q128 148 142 140" fill="none" stroke="#7a4a3e" stroke-width="4" stroke-linecap="round"/>',
    ]
    if beard:
        parts.append('<path d="M84 124 C88 176 168 176 172 124 C162 150 94 150 84 124 Z" fill="%s" opacity="0.9"/>'
                     % hair_color)
    parts.append(hair(style, hair_color))
    if glasses:
        parts.append('<g fill="none" stroke="#e8e4dc" stroke-width="3"><circle cx="110" cy="112" r="13"/>'
                     '<circle cx="146" cy="112" r="13"/><path d="M123 112 L133 112"/></g>')
    parts.append('</g></svg>')
    return "\n".join(parts)


def mouth(kind):
    return {
        "smile": '<path d="M40 74 Q64 96 88 74" fill="none" stroke="#5a3a12" stroke-width="6" stroke-linecap="round"/>',
        "grin": '<path d="M38 70 Q64 104 90 70 Z" fill="#5a3a12"/><path d="M44 72 L84 72 L80 80 L48 80 Z" fill="#fff"/>',
        "sad": '<path d="M42 88 Q64 70 86 88" fill="none" stroke="#5a3a12" stroke-width="6" stroke-linecap="round"/>',
        "flat": '<path d="M44 82 L84 82" stroke="#5a3a12" stroke-width="6" stroke-linecap="round"/>',
        "open": '<ellipse cx="64" cy="84" rx="12" ry="15" fill="#5a3a12"/>',
        "tongue": '<path d="M40 74 Q64 96 88 74" fill="none" stroke="#5a3a12" stroke-width="6" stroke-linecap="round"/>'
                  '<path d="M56 84 Q64 104 72 84 Z" fill="#d9556a"/>',
        "wavy": '<path d="M40 84 Q48 76 56 84 T72 84 T88 84" fill="none" stroke="#5a3a12" stroke-width="5" '
                'stroke-linecap="round"/>',
        "smirk": '<path d="M46 82 Q70 86 86 72" fill="none" stroke="#5a3a12" stroke-width="6" stroke-linecap="round"/>',
    }[kind]


def eyes(kind):
    dots = '<circle cx="46" cy="50" r="6" fill="#5a3a12"/><circle cx="82" cy="50" r="6" fill="#5a3a12"/>'
    return {
        "dots": dots,
        "wink": '<circle cx="46" cy="50" r="6" fill="#5a3a12"/><path d="M74 52 Q82 44 90 52" fill="none" '
                'stroke="#5a3a12" stroke-width="5" stroke-linecap="round"/>',
        "closed": '<path d="M38 52 Q46 44 54 52 M74 52 Q82 44 90 52" fill="none" stroke="#5a3a12" stroke-width="5" '
                  'stroke-linecap="round"/>',
        "hearts": '<path d="M46 60 L36 48 A6 6 0 0 1 46 42 A6 6 0 0 1 56 48 Z M82 60 L72 48 A6 6 0 0 1 82 42 '
                  'A6 6 0 0 1 92 48 Z" fill="#d9364a"/>',
        "wide": '<circle cx="46" cy="48" r="10" fill="#fff"/><circle cx="82" cy="48" r="10" fill="#fff"/>'
                '<circle cx="46" cy="50" r="5" fill="#5a3a12"/><circle cx="82" cy="50" r="5" fill="#5a3a12"/>',
        "angry": dots + '<path d="M34 36 L56 44 M94 36 L72 44" stroke="#5a3a12" stroke-width="5" stroke-linecap="round"/>',
        "shades": '<path d="M28 42 L100 42 L96 58 Q82 66 70 56 L64 50 L58 56 Q46 66 32 58 Z" fill="#1e1e24"/>',
        "sleepy": '<path d="M38 52 L54 52 M74 52 L90 52" stroke="#5a3a12" stroke-width="5" stroke-linecap="round"/>',
        "tear": dots + '<path d="M84 60 Q78 72 84 76 Q90 72 84 60 Z" fill="#5ab0e0"/>',
        "worried": dots + '<path d="M36 42 L54 36 M92 42 L74 36" stroke="#5a3a12" stroke-width="4" '
                          'stroke-linecap="round"/>',
    }[kind]


# Each smiley: the face's colour, its eyes and its mouth.
SMILEYS = {
    "smiley5": ("#f6c944", "dots", "smile"),
    "smiley17": ("#f6c944", "hearts", "smile"),
    "smiley18": ("#f6c944", "closed", "grin"),
    "smiley23": ("#f6c944", "wink", "tongue"),
    "smiley25": ("#f6c944", "shades", "smirk"),
    "smiley31": ("#f6c944", "dots", "flat"),
    "smiley32": ("#f6c944", "angry", "flat"),
    "smiley33": ("#f6c944", "tear", "sad"),
    "smiley41": ("#f6b0c0", "closed", "smile"),
    "smiley44": ("#f6c944", "dots", "smirk"),
    "smiley60": ("#f6c944", "wink", "smile"),
    "smiley71": ("#f6c944", "hearts", "grin"),
    "smiley79": ("#f6c944", "sleepy", "open"),
    "smiley80": ("#b8d36a", "worried", "wavy"),
    "smiley92": ("#f6c944", "wide", "open"),
    "smiley98": ("#f6c944", "closed", "tongue"),
    "smiley117": ("#f6c944", "worried", "sad"),
    "smiley122": ("#e8603a", "angry", "sad"),
    "smiley124": ("#f6c944", "wide", "flat"),
    "smiley125": ("#f6c944", "sleepy", "wavy"),
}


def smiley(color, eye, mouth_kind):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128">'
            '<circle cx="64" cy="64" r="60" fill="%s" stroke="#c08a1e" stroke-width="4"/>'
            '<ellipse cx="48" cy="30" rx="20" ry="10" fill="#fff" opacity="0.25"/>%s%s</svg>'
            % (color, eyes(eye), mouth(mouth_kind)))


NO_NOTES = """<svg xmlns="http://www.w3.org/2000/svg" width="420" height="400">
  <!-- An empty notebook with a pencil: the notes app before the story has written anything. -->
  <rect x="70" y="40" width="260" height="320" rx="18" fill="#e8e1d2"/>
  <rect x="70" y="40" width="40" height="320" rx="14" fill="#8c3b3b"/>
  <g stroke="#b9ae99" stroke-width="4" stroke-linecap="round">
    <path d="M140 110 L300 110"/><path d="M140 160 L300 160"/><path d="M140 210 L300 210"/><path d="M140 260 L260 260"/>
  </g>
  <g fill="#5a5a66"><circle cx="90" cy="90" r="7"/><circle cx="90" cy="170" r="7"/><circle cx="90" cy="250" r="7"/>
    <circle cx="90" cy="330" r="7"/></g>
  <g transform="rotate(35 300 300)">
    <rect x="280" y="160" width="34" height="190" rx="6" fill="#e0a53a"/>
    <path d="M280 350 L314 350 L297 390 Z" fill="#f1d7b0"/><path d="M291 376 L303 376 L297 390 Z" fill="#33333a"/>
    <rect x="280" y="150" width="34" height="20" fill="#c46a7a"/>
  </g>
</svg>
"""


def main():
    os.makedirs(OUT, exist_ok=True)
    for i in range(20):
        with open(os.path.join(OUT, "avatar_user%02d.svg" % (i + 1)), "w") as f:
            f.write(avatar(i))
    for name, (color, eye, mouth_kind) in SMILEYS.items():
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(smiley(color, eye, mouth_kind))
    with open(os.path.join(OUT, "minigame_noapps.svg"), "w") as f:
        f.write(NO_NOTES)
    print("apps art: 20 avatars, %d smileys, 1 picture" % len(SMILEYS))


if __name__ == "__main__":
    main()
