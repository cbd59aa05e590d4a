#!/usr/bin/env python3
"""Writes the SVG sources of the category browser, its level tiles, the minigame's app tiles and
the category reward popup: the "gamecategories" atlas under assets/graphics/atlases/gamecategories/.

Grounds, frames, stars and state icons are drawn white so that the views tint them with the
theme's colours; the app logos and the reward icons carry their own colours.
Run it after changing a picture: python3 tools/graphics/make_gamecategory_art.py
"""
import math
import os

ATLAS = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "graphics", "atlases", "gamecategories")

TEAL = "#2bb3a6"
RED = "#c8283c"
GOLD = "#e2b04a"
NIGHT = "#111a2e"
INK = "#0b1020"


def svg(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n' % (w, h, w, h, defs, body))


def write(name, text):
    os.makedirs(ATLAS, exist_ok=True)
    with open(os.path.join(ATLAS, name + ".svg"), "w") as f:
        f.write(text)


def star_path(cx, cy, r_out, r_in, points=5):
    pts = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = -math.pi / 2 + k * math.pi / points
        pts.append("%.2f %.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


def rounded(w, h, r, fill="#ffffff", extra=""):
    return '<rect x="0" y="0" width="%d" height="%d" rx="%d" ry="%d" fill="%s" %s/>' % (w, h, r, r, fill, extra)


def lock(cx, cy, s, color):
    """A padlock centred at cx, cy, s its body width."""
    bw, bh = s, s * 0.78
    x, y = cx - bw / 2, cy - bh / 2 + s * 0.18
    shackle = ('<path d="M%.1f %.1f V%.1f A%.1f %.1f 0 0 1 %.1f %.1f V%.1f" fill="none" stroke="%s" '
               'stroke-width="%.1f" stroke-linecap="round"/>'
               % (cx - s * 0.28, y, y - s * 0.22, s * 0.28, s * 0.28, cx + s * 0.28, y - s * 0.22, y, color, s * 0.13))
    body = '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s"/>' % (x, y, bw, bh, s * 0.12, color)
    return shackle + body


def main():
    # The browser: its logo and the empty state.
    write("vidivarav", svg(320, 80,
        '<g transform="translate(40 40)">'
        '<path d="M-32 0 Q0 -26 32 0 Q0 26 -32 0 Z" fill="none" stroke="%s" stroke-width="5"/>'
        '<circle r="10" fill="%s"/><circle r="4" fill="%s"/></g>'
        '<text x="88" y="54" font-family="Lato" font-weight="bold" font-size="42" fill="#ece8e1" '
        'letter-spacing="3">VIDIVARAV</text>' % (TEAL, TEAL, INK)))
    write("minigame_noapps", svg(200, 200,
        '<rect x="30" y="30" width="140" height="140" rx="18" fill="none" stroke="#ffffff" stroke-width="8" '
        'stroke-dasharray="22 12"/>'
        '<path d="M70 70 L130 130 M130 70 L70 130" stroke="%s" stroke-width="12" stroke-linecap="round"/>' % RED))
    # The goal box and its bar.
    write("minigame_bgziel", svg(560, 150, rounded(560, 150, 22)))
    write("hacks_balken_bg", svg(480, 24, rounded(480, 24, 12)))
    write("hacks_balken_fg", svg(480, 24, rounded(480, 24, 12)))
    write("stars_icon", svg(40, 40, '<path d="%s" fill="#ffffff"/>' % star_path(20, 21, 19, 8)))
    write("gamecategory_reward_btn", svg(320, 80, rounded(320, 80, 40)))
    write("gamecategory_bg", svg(200, 200, rounded(200, 200, 24)))
    # A level tile and what it shows.
    write("gamelevel_bg", svg(160, 190, rounded(160, 190, 20)))
    write("gamelevel_schloss", svg(64, 64, lock(32, 30, 38, "#ffffff")))
    write("gamelevel_skull", svg(64, 64,
        '<path d="M32 6 C16 6 8 17 8 29 C8 38 13 43 18 46 L18 56 L46 56 L46 46 C51 43 56 38 56 29 '
        'C56 17 48 6 32 6 Z" fill="#ffffff"/>'
        '<circle cx="22" cy="30" r="7" fill="%s"/><circle cx="42" cy="30" r="7" fill="%s"/>'
        '<path d="M32 38 L28 45 L36 45 Z" fill="%s"/>'
        '<path d="M25 56 V50 M32 56 V50 M39 56 V50" stroke="%s" stroke-width="3"/>' % (INK, INK, INK, INK)))
    for name in ("gamelevel_star_active", "gamelevel_star_inactive"):
        write(name, svg(36, 36, '<path d="%s" fill="#ffffff"/>' % star_path(18, 19, 17, 7)))
    # Difficulty: one, two or three bars lit.
    for n, name in enumerate(("minigame_leicht", "minigame_mittel", "minigame_schwer"), start=1):
        bars = "".join('<rect x="%d" y="%d" width="6" height="%d" rx="2" fill="#ffffff" opacity="%s"/>'
                       % (3 + 9 * k, 22 - 6 * k, 6 + 6 * k, "1" if k < n else "0.3") for k in range(3))
        write(name, svg(28, 28, bars))
    # The app tiles' logos.
    write("minigame_applogo", svg(106, 106,
        rounded(106, 106, 22, NIGHT, 'stroke="%s" stroke-width="4"' % TEAL) +
        '<g transform="translate(53 50)">'
        '<path d="M-34 0 Q0 -28 34 0 Q0 28 -34 0 Z" fill="none" stroke="%s" stroke-width="5"/>'
        '<circle r="12" fill="%s"/><circle r="5" fill="%s"/></g>'
        '<rect x="28" y="80" width="50" height="6" rx="3" fill="%s"/>' % (TEAL, TEAL, INK, RED)))
    write("earnbics_applogo", svg(106, 106,
        rounded(106, 106, 22, NIGHT, 'stroke="%s" stroke-width="4"' % GOLD) +
        '<circle cx="53" cy="53" r="30" fill="%s"/><circle cx="53" cy="53" r="22" fill="none" stroke="%s" '
        'stroke-width="4"/><path d="M53 38 V68 M45 45 H58 A6 6 0 0 1 58 57 H48 A6 6 0 0 0 48 69 H61" '
        'fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (GOLD, NIGHT, NIGHT)))
    # The reward popup's boost icons, each at the size the popup shows it.
    # The currency and heart icons ("bic_icon", "herzen_icon_1") are the minigame dialogs' own.
    write("boost_key_icon", svg(44, 43,
        '<circle cx="14" cy="21" r="10" fill="none" stroke="%s" stroke-width="5"/>'
        '<path d="M24 21 H40 M34 21 V29 M40 21 V27" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
        % (GOLD, GOLD)))
    write("boost_bomb_icon", svg(44, 43,
        '<circle cx="20" cy="25" r="16" fill="#3a3f52"/><path d="M30 13 Q34 5 40 6" fill="none" stroke="%s" '
        'stroke-width="3"/><circle cx="40" cy="6" r="4" fill="%s"/><circle cx="14" cy="20" r="4" '
        'fill="#ffffff" opacity="0.5"/>' % (GOLD, RED)))
    write("boost_block_icon", svg(48, 46,
        '<rect x="4" y="4" width="18" height="18" rx="4" fill="#437dc0"/>'
        '<rect x="26" y="4" width="18" height="18" rx="4" fill="#46c17d"/>'
        '<rect x="4" y="24" width="18" height="18" rx="4" fill="#cb6568"/>'
        '<rect x="26" y="24" width="18" height="18" rx="4" fill="#cbbc65"/>'))


if __name__ == "__main__":
    main()
