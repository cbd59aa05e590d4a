#!/usr/bin/env python3
"""Writes the SVG sources of the pictures around a level play into the "minigame" atlas
(assets/graphics/atlases/minigame/): the reward icons of the start, win and lose dialogs, the
goals bar with its counter pie and tick, the boost bar with its buttons and count badge, and the
rows of the boost offers. Same look as the board (make_minigame_art.py): night blue, teal
accents, the warning red. Run it after changing a picture:
python3 tools/graphics/make_minigame_dialog_art.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_minigame_art import ATLAS, gradient, svg, write

TEAL = "#2bb3a6"
NIGHT = "#0e1528"
DEEP = "#070b16"
RED = "#c8283c"
GOLD = "#e2b04a"


def star_points(cx, cy, outer, inner):
    import math
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        pts.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def stars_icon():
    defs = gradient("gold", "#ffe29a", "#d08a1c")
    body = ('<polygon points="%s" fill="url(#gold)" stroke="#8a5a10" stroke-width="2.5" '
            'stroke-linejoin="round"/>' % star_points(30, 31, 28, 12))
    return svg((60, 58), body, defs)


def bic_icon():
    # The currency: the header's brass coin with the keyhole (assets/graphics/atlases/frame/
    # duze_icon.svg), drawn at the dialogs' size, so the player meets one coin everywhere.
    defs = gradient("face", "#f3d37a", "#b8862e", x2="1", y2="1")
    body = ('<g transform="translate(0 0.8) scale(1.1607)">'
            '<ellipse cx="28" cy="26" rx="26" ry="24" fill="#7a5416"/>'
            '<ellipse cx="28" cy="25" rx="25" ry="23" fill="url(#face)"/>'
            '<ellipse cx="28" cy="25" rx="18.5" ry="17" fill="none" stroke="#8a6220" stroke-width="2.4"/>'
            '<circle cx="28" cy="21" r="5.2" fill="#5c3d0e"/>'
            '<path d="M25 24 L31 24 L33 34 L23 34 Z" fill="#5c3d0e"/>'
            '<path d="M11 14 C15 8 21 5 27 5" fill="none" stroke="#fff2c4" stroke-width="2.4" '
            'stroke-linecap="round" opacity="0.8"/></g>')
    return svg((65, 62), body, defs)


def videoicon():
    body = ('<rect x="2" y="4" width="50" height="40" rx="8" fill="%s" stroke="#ffffff" stroke-width="3"/>'
            '<path d="M55 16 L70 7 V41 L55 32 Z" fill="#ffffff"/>'
            '<path d="M21 15 L35 24 L21 33 Z" fill="#ffffff"/>' % TEAL)
    return svg((72, 48), body)


def seperator():
    defs = ('<linearGradient id="line" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#ffffff" '
            'stop-opacity="0"/><stop offset="0.5" stop-color="#ffffff" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>')
    return svg((405, 4), '<rect y="1" width="405" height="2" fill="url(#line)"/>', defs)


def heart():
    defs = gradient("heart", "#ff6b7d", "#a3192b")
    body = ('<path d="M50 84 C22 62 4 46 4 27 C4 13 15 4 28 4 C38 4 45 10 50 18 C55 10 62 4 72 4 '
            'C85 4 96 13 96 27 C96 46 78 62 50 84 Z" fill="url(#heart)" stroke="#5e0c16" stroke-width="3"/>'
            '<path d="M20 22 C22 15 28 12 34 13" fill="none" stroke="#ffffff" stroke-opacity="0.6" '
            'stroke-width="4" stroke-linecap="round"/>')
    return svg((100, 89), body, defs)


def info_tile():
    # Nine-slice plate of the advert tile under the buy-turns dialog.
    body = ('<rect x="1.5" y="1.5" width="72" height="72" rx="14" fill="%s" fill-opacity="0.92" '
            'stroke="%s" stroke-width="3"/>' % (NIGHT, TEAL))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="75" height="75" data-scale9="25 25 25 25">\n'
            '%s\n</svg>\n' % body)


def forms_bg():
    defs = gradient("bar", "#18233d", "#0a1020")
    body = ('<path d="M16 2 H503 L517 18 V105 L503 121 H16 L2 105 V18 Z" fill="url(#bar)" '
            'fill-opacity="0.92" stroke="%s" stroke-opacity="0.6" stroke-width="2.5"/>'
            '<path d="M40 8 H140 M379 8 H479 M40 115 H140 M379 115 H479" stroke="%s" stroke-opacity="0.35" '
            'stroke-width="2" stroke-linecap="round"/>' % (TEAL, TEAL))
    return svg((519, 123), body, defs)


def circle_glow():
    defs = ('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0.62" stop-color="#ffffff" '
            'stop-opacity="0"/><stop offset="0.78" stop-color="#ffffff" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    return svg(77, '<circle cx="38.5" cy="38.5" r="38.5" fill="url(#glow)"/>', defs)


def goal_finished():
    body = ('<circle cx="38" cy="38" r="30" fill="%s" fill-opacity="0.85" stroke="#ffffff" stroke-width="4"/>'
            '<path d="M22 39 L33 50 L55 27" fill="none" stroke="#ffffff" stroke-width="8" '
            'stroke-linecap="round" stroke-linejoin="round"/>' % DEEP)
    return svg(76, body)


def boost_frame(inner, locked=False):
    defs = gradient("plate", "#1d2b4a" if not locked else "#2a2f3a", "#0b1222" if not locked else "#15181f")
    edge = TEAL if not locked else "#6b7591"
    body = ('<rect x="3" y="3" width="81" height="81" rx="18" fill="url(#plate)" stroke="%s" '
            'stroke-width="3.5"/>%s' % (edge, inner))
    return svg(87, body, defs)


def boost_icons():
    white = 'fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"'
    # shot: cross-hairs over a row and a column
    shot = ('<circle cx="43.5" cy="43.5" r="17" %s/><path d="M43.5 14 V30 M43.5 57 V73 M14 43.5 H30 '
            'M57 43.5 H73" %s/><circle cx="43.5" cy="43.5" r="4" fill="%s"/>' % (white, white, RED))
    # eraser: one block lifted away
    eraser = ('<rect x="24" y="32" width="30" height="30" rx="7" fill="#437dc0" stroke="#ffffff" '
              'stroke-width="3" transform="rotate(-18 39 47)"/>'
              '<path d="M52 24 L66 18 M56 34 L70 32" %s/>' % white)
    # colour burst: rays around one colour
    burst = ('<circle cx="43.5" cy="43.5" r="11" fill="#cbbc65" stroke="#ffffff" stroke-width="3"/>'
             '<path d="M43.5 16 V24 M43.5 63 V71 M16 43.5 H24 M63 43.5 H71 M24 24 L30 30 M57 57 L63 63 '
             'M63 24 L57 30 M24 63 L30 57" %s/>' % white)
    # charge bonus: a bolt
    charge = ('<path d="M48 14 L26 48 H42 L36 73 L61 36 H45 Z" fill="%s" stroke="#ffffff" stroke-width="3" '
              'stroke-linejoin="round"/>' % GOLD)
    lock = ('<rect x="27" y="40" width="33" height="27" rx="5" fill="#6b7591" stroke="#ffffff" stroke-width="3"/>'
            '<path d="M33 40 V32 A10.5 10.5 0 0 1 54 32 V40" %s/>' % white)
    return {"minigame_boost1": boost_frame(shot), "minigame_boost2": boost_frame(eraser),
            "minigame_boost3": boost_frame(burst), "minigame_boost4": boost_frame(charge),
            "minigame_boost-gesperrt": boost_frame(lock, True)}


def count_badge():
    return svg(27, '<circle cx="13.5" cy="13.5" r="12" fill="%s" stroke="#ffffff" stroke-width="2"/>' % RED)


def boost_bg():
    defs = gradient("bar", "#16213a", "#070b16")
    body = ('<rect x="2" y="2" width="391" height="105" rx="22" fill="url(#bar)" fill-opacity="0.94" '
            'stroke="%s" stroke-opacity="0.55" stroke-width="2.5"/>' % TEAL)
    return svg((395, 109), body, defs)


def offer_icons():
    key = ('<circle cx="38" cy="57.5" r="22" fill="none" stroke="%s" stroke-width="9"/>'
           '<path d="M58 57.5 H104 M88 57.5 V76 M100 57.5 V72" fill="none" stroke="%s" stroke-width="9" '
           'stroke-linecap="round"/>' % (GOLD, GOLD))
    bomb = ('<circle cx="54" cy="66" r="36" fill="#1a2540" stroke="#ffffff" stroke-width="4"/>'
            '<path d="M74 36 Q84 20 98 22" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
            '<circle cx="100" cy="20" r="7" fill="#ffb347"/>'
            '<path d="M36 56 A20 20 0 0 1 50 44" fill="none" stroke="#ffffff" stroke-opacity="0.5" '
            'stroke-width="5" stroke-linecap="round"/>' % GOLD)
    block = ''.join('<rect x="%d" y="%d" width="46" height="46" rx="9" fill="%s" stroke="#ffffff" '
                    'stroke-width="3"/>' % (x, y, c)
                    for x, y, c in ((10, 10, "#437dc0"), (60, 10, "#46c17d"), (10, 60, "#cb6568"),
                                    (60, 60, "#cbbc65")))
    return {"ico-key": svg(115, key), "ico-bomb": svg(115, bomb), "ico-block": svg(115, block)}


def item_buy_bg():
    defs = gradient("row", "#1a2540", "#0b1222")
    body = ('<rect x="2" y="2" width="596" height="174" rx="24" fill="url(#row)" stroke="%s" '
            'stroke-opacity="0.7" stroke-width="3"/>' % TEAL)
    return svg((600, 178), body, defs)


def payitem_font_back():
    return svg((310, 142), '<rect width="310" height="142" rx="20" fill="%s" fill-opacity="0.85"/>' % DEEP)


def main():
    write(ATLAS, "stars_icon", stars_icon())
    write(ATLAS, "bic_icon", bic_icon())
    write(ATLAS, "videoicon", videoicon())
    write(ATLAS, "seperator", seperator())
    write(ATLAS, "herzen_icon_1", heart())
    write(ATLAS, "starunlock_info_bg", info_tile())
    write(ATLAS, "minigame_forms_bg", forms_bg())
    write(ATLAS, "minigame_circle-glow", circle_glow())
    write(ATLAS, "minigame_goalfinished", goal_finished())
    for name, text in boost_icons().items():
        write(ATLAS, name, text)
    write(ATLAS, "minigame_boost-anzahl-bg", count_badge())
    write(ATLAS, "minigame_boost-bg", boost_bg())
    for name, text in offer_icons().items():
        write(ATLAS, name, text)
    write(ATLAS, "item_buy_bg", item_buy_bg())
    write(ATLAS, "payitem_font-back", payitem_font_back())


if __name__ == "__main__":
    main()
