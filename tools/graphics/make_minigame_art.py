#!/usr/bin/env python3
"""Writes the SVG sources of the minigame's pictures: the "minigame" atlas under
assets/graphics/atlases/minigame/ and the page background under assets/graphics/content/bgs/.

Blocks are 56 pixels, everything that covers a cell 80 (the board's block size and pitch at the
design width), so at the design size nothing is scaled. Every block colour has its plain, selected
("-light"), bonus ("2") and bonus-selected pictures, each also in a colour-blind variant ("_c")
that carries the colour's own symbol: blue a circle, green a triangle, red a square, yellow a
diamond, violet a cross. Run it after changing a picture: python3 tools/graphics/make_minigame_art.py
"""
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "graphics")
ATLAS = os.path.join(ROOT, "atlases", "minigame")
BGS = os.path.join(ROOT, "content", "bgs")

# The block palette, in the order of the layout's colour tokens.
COLORS = [
    ("blue", "437DC0", "circle"),
    ("green", "46C17D", "triangle"),
    ("red", "CB6568", "square"),
    ("yellow", "CBBC65", "diamond"),
    ("violett", "C146A8", "cross"),
]
BLOCK = 56
CELL = 80


def mix(hex_color, other, t):
    a = [int(hex_color[i:i + 2], 16) for i in (0, 2, 4)]
    b = [int(other[i:i + 2], 16) for i in (0, 2, 4)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def svg(size, body, defs=""):
    w, h = size if isinstance(size, tuple) else (size, size)
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n' % (w, h, w, h, defs, body))


def write(folder, name, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".svg"), "w") as f:
        f.write(text)


def gradient(gid, top, bottom, x2="0", y2="1"):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % (gid, x2, y2, top, bottom))


def symbol(kind, cx, cy, r, fill, stroke):
    """The colour-blind mark of a colour, centred at cx, cy with radius r."""
    style = 'fill="%s" stroke="%s" stroke-width="%.1f" stroke-linejoin="round"' % (fill, stroke, r * 0.22)
    if kind == "circle":
        return '<circle cx="%.1f" cy="%.1f" r="%.1f" %s/>' % (cx, cy, r * 0.82, style)
    if kind == "triangle":
        return '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" %s/>' % (
            cx, cy - r, cx + r * 0.95, cy + r * 0.75, cx - r * 0.95, cy + r * 0.75, style)
    if kind == "square":
        s = r * 0.78
        return '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" %s/>' % (
            cx - s, cy - s, 2 * s, 2 * s, r * 0.12, style)
    if kind == "diamond":
        return '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" %s/>' % (
            cx, cy - r, cx + r * 0.85, cy, cx, cy + r, cx - r * 0.85, cy, style)
    t = r * 0.34
    return ('<path d="M%.1f %.1f H%.1f V%.1f H%.1f V%.1f H%.1f V%.1f H%.1f V%.1f H%.1f V%.1f H%.1f Z" %s/>'
            % (cx - t, cy - r, cx + t, cy - t, cx + r, cy + t, cx + t, cy + r, cx - t, cy + t, cx - r, cy - t,
               cx - t, style))


def star(cx, cy, r, fill, stroke):
    import math
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + i * math.pi / 5
        points.append("%.1f %.1f" % (cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return '<path d="M%s Z" fill="%s" stroke="%s" stroke-width="1.6" stroke-linejoin="round"/>' % (
        " L".join(points), fill, stroke)


def block(base, selected=False, bonus=False, mark=None):
    """A gem: a rounded square with light from above, a rim and a gloss; selected it glows."""
    light = mix(base, "ffffff", 0.55 if selected else 0.28)
    dark = mix(base, "000000", 0.08 if selected else 0.3)
    rim = "#ffffff" if selected else mix(base, "000000", 0.5)
    defs = gradient("body", light, dark)
    body = ['<rect x="2" y="2" width="52" height="52" rx="13" fill="url(#body)" stroke="%s" stroke-width="%s"/>'
            % (rim, "3" if selected else "2")]
    body.append('<path d="M8 18 Q8 7 19 7 H37 Q48 7 48 18 Q28 13 8 18 Z" fill="#ffffff" fill-opacity="%s"/>'
                % ("0.5" if selected else "0.32"))
    body.append('<rect x="9" y="44" width="38" height="5" rx="2.5" fill="#000000" fill-opacity="0.12"/>')
    ink = mix(base, "000000", 0.62)
    if bonus:
        body.append('<circle cx="28" cy="29" r="15" fill="%s" fill-opacity="0.35" stroke="#ffffff" '
                    'stroke-opacity="0.8" stroke-width="2"/>' % ink)
        body.append(star(28, 29, 11, "#ffffff", ink))
        if mark:
            body.append('<circle cx="13" cy="13" r="8" fill="#ffffff" fill-opacity="0.9"/>')
            body.append(symbol(mark, 13, 13, 5.2, ink, ink))
    elif mark:
        body.append(symbol(mark, 28, 29, 12, "#ffffff", ink))
    return svg(BLOCK, "\n".join(body), defs)


def wildcard(selected=False):
    defs = gradient("body", "#ffffff", "#c9ced9" if not selected else "#f2f4f8")
    rim = "#f2c14e" if selected else "#8c93a6"
    body = ['<rect x="2" y="2" width="52" height="52" rx="13" fill="url(#body)" stroke="%s" stroke-width="%s"/>'
            % (rim, "3" if selected else "2")]
    import math
    for i, (_, color, _) in enumerate(COLORS):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        body.append('<circle cx="%.1f" cy="%.1f" r="6.5" fill="#%s" stroke="#ffffff" stroke-width="1.5"/>'
                    % (28 + 12 * math.cos(a), 29 + 12 * math.sin(a), color))
    body.append('<circle cx="28" cy="29" r="4" fill="#ffffff" stroke="#8c93a6" stroke-width="1.2"/>')
    body.append('<path d="M8 18 Q8 7 19 7 H37 Q48 7 48 18 Q28 13 8 18 Z" fill="#ffffff" fill-opacity="0.5"/>')
    return svg(BLOCK, "\n".join(body), defs)


def cell(empty=False):
    if empty:
        # A position without a cell: a faint hatching, so the hole reads as part of the board.
        lines = "".join('<path d="M%d 80 L%d 0" stroke="#2a3550" stroke-opacity="0.35" stroke-width="2"/>'
                        % (x, x + 80) for x in range(-80, 80, 16))
        return svg(CELL, '<rect x="0" y="0" width="80" height="80" fill="#05070d" fill-opacity="0.4"/>' + lines)
    defs = gradient("glass", "#1f2b47", "#111a2e")
    body = ('<rect x="3" y="3" width="74" height="74" rx="10" fill="url(#glass)" fill-opacity="0.85" '
            'stroke="#2f3d5e" stroke-width="2"/>'
            '<path d="M9 12 Q9 9 12 9 H68 Q71 9 71 12 V20 Q40 14 9 26 Z" fill="#ffffff" fill-opacity="0.05"/>'
            '<rect x="3" y="3" width="74" height="74" rx="10" fill="none" stroke="#2bb3a6" stroke-opacity="0.12" '
            'stroke-width="1"/>')
    return svg(CELL, body, defs)


def ice(layer):
    """Ice over a cell; layer 4 is the thickest (four hits left), 1 the last."""
    opacity = [0.0, 0.34, 0.46, 0.58, 0.7][layer]
    defs = gradient("ice", "#e9f6ff", "#9fd0ee")
    cracks = {4: "", 3: "M18 20 L30 34 L26 48", 2: "M18 20 L30 34 L26 48 M52 14 L46 30 L60 40",
              1: "M18 20 L30 34 L26 48 M52 14 L46 30 L60 40 M30 34 L48 52 L44 66 M12 56 L26 48"}[layer]
    body = ('<rect x="4" y="4" width="72" height="72" rx="9" fill="url(#ice)" fill-opacity="%.2f" '
            'stroke="#ffffff" stroke-opacity="0.8" stroke-width="2.5"/>' % opacity)
    body += '<path d="M10 26 L26 10 M10 40 L40 10" stroke="#ffffff" stroke-opacity="0.55" stroke-width="3"/>'
    for i in range(layer):
        body += '<circle cx="%d" cy="70" r="2.6" fill="#ffffff" fill-opacity="0.9"/>' % (64 - i * 8)
    if cracks:
        body += '<path d="%s" fill="none" stroke="#ffffff" stroke-width="2" stroke-linejoin="round"/>' % cracks
    return svg(CELL, body, defs)


def shards():
    body = ""
    for (x, y, r) in [(16, 18, 0), (58, 14, 30), (22, 58, -20), (62, 60, 45), (40, 36, 10)]:
        body += ('<path d="M%d %d l10 -6 l6 12 l-12 4 Z" transform="rotate(%d %d %d)" fill="#e9f6ff" '
                 'fill-opacity="0.85" stroke="#ffffff" stroke-width="1"/>' % (x, y, r, x, y))
    return svg(CELL, body)


def cross(stage):
    """Two iron bars over the cell; the second stage has one bar broken."""
    bar = ('<rect x="-6" y="34" width="92" height="12" rx="4" fill="url(#iron)" stroke="#1b2233" '
           'stroke-width="2" transform="rotate(%d 40 40)"/>')
    defs = gradient("iron", "#aab4c6", "#5c6780")
    body = bar % 45
    if stage == 1:
        body += bar % -45
    else:
        body += ('<g transform="rotate(-45 40 40)"><rect x="-6" y="34" width="30" height="12" rx="4" fill="url(#iron)" '
                 'stroke="#1b2233" stroke-width="2" transform="rotate(-12 24 40)"/><rect x="56" y="34" width="30" '
                 'height="12" rx="4" fill="url(#iron)" stroke="#1b2233" stroke-width="2" '
                 'transform="rotate(-12 56 40)"/></g>')
    for (cx, cy) in [(40, 40)]:
        body += '<circle cx="%d" cy="%d" r="6" fill="#2b3346" stroke="#aab4c6" stroke-width="2"/>' % (cx, cy)
    return svg(CELL, body, defs)


def lock(stage):
    """A frosted cage that its neighbours break; the second stage is half broken."""
    defs = gradient("frost", "#dff2ff", "#8fb8d8")
    body = ('<rect x="5" y="5" width="70" height="70" rx="8" fill="url(#frost)" fill-opacity="0.28" '
            'stroke="#dff2ff" stroke-width="3"/>')
    bars = [14, 27, 40, 53, 66] if stage == 1 else [14, 40, 66]
    for x in bars:
        body += '<path d="M%d 6 V74" stroke="#dff2ff" stroke-opacity="0.85" stroke-width="3"/>' % x
    for y in ([27, 53] if stage == 1 else [40]):
        body += '<path d="M6 %d H74" stroke="#dff2ff" stroke-opacity="0.85" stroke-width="3"/>' % y
    if stage == 2:
        body += '<path d="M52 8 L44 30 L58 44 L48 72" fill="none" stroke="#0e1528" stroke-width="3"/>'
    return svg(CELL, body, defs)


def rock(cracked, crack_side=None):
    defs = gradient("stone", "#8a8f9c", "#4a4f5c")
    body = ('<path d="M12 30 Q10 12 30 9 Q52 4 66 16 Q76 28 72 48 Q70 70 46 73 Q20 76 11 58 Q6 44 12 30 Z" '
            'fill="url(#stone)" stroke="#2a2e38" stroke-width="3"/>'
            '<path d="M22 24 Q30 16 42 18" fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="3" '
            'stroke-linecap="round"/>'
            '<circle cx="52" cy="52" r="4" fill="#2a2e38" fill-opacity="0.5"/>'
            '<circle cx="30" cy="56" r="3" fill="#2a2e38" fill-opacity="0.5"/>')
    if cracked:
        body += ('<path d="M40 10 L36 28 L46 38 L38 54 L44 72" fill="none" stroke="#1b1e26" stroke-width="3" '
                 'stroke-linejoin="round"/>')
    if crack_side:
        # The broken side glows: only a hit from there breaks the rock.
        edge = {"oben": "M18 12 Q40 0 62 12", "rechts": "M70 18 Q80 40 70 62",
                "unten": "M18 70 Q40 80 62 70", "links": "M10 18 Q0 40 10 62"}[crack_side]
        body += ('<path d="%s" fill="none" stroke="#ffb84d" stroke-width="5" stroke-linecap="round"/>'
                 '<path d="%s" fill="none" stroke="#fff2cc" stroke-width="2" stroke-linecap="round"/>' % (edge, edge))
    return svg(CELL, body, defs)


def anchor(size=CELL):
    s = size / 80.0
    body = ('<g transform="scale(%.3f)"><circle cx="40" cy="40" r="30" fill="#0e1528" fill-opacity="0.55"/>'
            '<circle cx="40" cy="20" r="6" fill="none" stroke="#f2c14e" stroke-width="4"/>'
            '<path d="M40 26 V62 M28 36 H52 M20 48 Q24 64 40 64 Q56 64 60 48" fill="none" stroke="#f2c14e" '
            'stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="M16 50 L22 44 L26 52 Z M64 50 L58 44 L54 52 Z" fill="#f2c14e"/></g>') % s
    return svg(size, body)


def colorshift():
    body = ""
    for i, (_, color, _) in enumerate(COLORS):
        body += ('<path d="M40 40 L%s Z" fill="#%s" fill-opacity="0.8"/>' % (
            {0: "40 4 A36 36 0 0 1 74.2 28.9", 1: "74.2 28.9 A36 36 0 0 1 61.2 69.1",
             2: "61.2 69.1 A36 36 0 0 1 18.8 69.1", 3: "18.8 69.1 A36 36 0 0 1 5.8 28.9",
             4: "5.8 28.9 A36 36 0 0 1 40 4"}[i], color))
    body += '<circle cx="40" cy="40" r="24" fill="#0e1528" fill-opacity="0.85"/>'
    return svg(CELL, body)


def bomb(stage):
    """A charge with four lamps; one more lights at every stage, the fourth blocks its cell."""
    defs = ('<radialGradient id="shell" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="#5b6478"/>'
            '<stop offset="1" stop-color="#151a26"/></radialGradient>')
    body = ('<circle cx="40" cy="44" r="26" fill="url(#shell)" stroke="#0a0d14" stroke-width="3"/>'
            '<path d="M52 22 Q60 10 70 12" fill="none" stroke="#c9b48a" stroke-width="3" stroke-linecap="round"/>')
    if stage == 4:
        body += '<circle cx="70" cy="12" r="5" fill="#ffcc4d"/><circle cx="70" cy="12" r="9" fill="#ff7a1a" fill-opacity="0.45"/>'
    for i in range(4):
        lit = i < stage
        body += '<circle cx="%d" cy="46" r="4.5" fill="%s" stroke="#0a0d14" stroke-width="1.5"/>' % (
            25 + i * 10, "#ff3b3b" if lit else "#3a2a2e")
    return svg(CELL, body, defs)


def water():
    body = ('<rect x="0" y="0" width="80" height="80" fill="#1d6f7a" fill-opacity="0.35"/>'
            '<path d="M6 26 Q16 20 26 26 T46 26 T66 26 T86 26 M-4 46 Q6 40 16 46 T36 46 T56 46 T76 46 '
            'M6 66 Q16 60 26 66 T46 66 T66 66 T86 66" fill="none" stroke="#9ff0f5" stroke-opacity="0.55" '
            'stroke-width="2.5" stroke-linecap="round"/>')
    return svg(CELL, body)


def fire():
    defs = ('<linearGradient id="flame" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="#ff4b1f"/>'
            '<stop offset="0.6" stop-color="#ff9a1f"/><stop offset="1" stop-color="#ffe066"/></linearGradient>')
    body = ('<path d="M28 54 Q8 52 10 34 Q12 22 20 14 Q20 26 26 28 Q24 14 34 4 Q34 18 42 24 Q48 30 46 40 '
            'Q46 52 28 54 Z" fill="url(#flame)" stroke="#b3260f" stroke-width="1.5"/>'
            '<path d="M28 50 Q18 48 20 38 Q22 32 26 28 Q28 36 32 36 Q36 40 34 44 Q34 50 28 50 Z" fill="#fff2b0"/>')
    return svg(BLOCK, body, defs)


def portal(exit_):
    color = "#2bb3a6" if exit_ else "#a05cff"
    body = ('<ellipse cx="40" cy="40" rx="34" ry="34" fill="none" stroke="%s" stroke-width="4"/>'
            '<ellipse cx="40" cy="40" rx="26" ry="26" fill="none" stroke="%s" stroke-opacity="0.6" stroke-width="3"/>'
            '<ellipse cx="40" cy="40" rx="18" ry="18" fill="%s" fill-opacity="0.18"/>' % (color, color, color))
    arrow = "M40 58 V68 M34 62 L40 70 L46 62" if exit_ else "M40 4 V14 M34 8 L40 16 L46 8"
    body += '<path d="%s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>' % (
        arrow, color)
    return svg(CELL, body)


def info_icon():
    body = ('<circle cx="38" cy="38" r="34" fill="#0e1528" stroke="#2bb3a6" stroke-width="4"/>'
            '<path d="M26 22 L42 38 L26 54 Z M40 22 L56 38 L40 54 Z" fill="#2bb3a6"/>')
    return svg(76, body)


def header_logo():
    defs = gradient("band", "#16213a", "#0a1020", x2="1", y2="0")
    body = ('<path d="M24 2 H385 L407 33 L385 65 H24 L2 33 Z" fill="url(#band)" stroke="#2bb3a6" '
            'stroke-opacity="0.7" stroke-width="2.5"/>'
            '<path d="M40 12 H110 M299 12 H369 M40 55 H110 M299 55 H369" stroke="#2bb3a6" stroke-opacity="0.45" '
            'stroke-width="2" stroke-linecap="round"/>'
            '<circle cx="26" cy="33" r="4" fill="#c8283c"/><circle cx="383" cy="33" r="4" fill="#c8283c"/>')
    return svg((409, 67), body, defs)


def spark():
    defs = ('<radialGradient id="spark" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6d5"/>'
            '<stop offset="0.4" stop-color="#ffb347"/><stop offset="1" stop-color="#ff5a1a" stop-opacity="0"/>'
            '</radialGradient>')
    return svg(34, '<circle cx="17" cy="17" r="17" fill="url(#spark)"/>', defs)


def goal_icon(kind):
    if kind == "glas-zaehler":
        return ice(3)
    if kind == "eis-zaehler":
        return lock(1)
    return anchor()


def background():
    defs = (gradient("ground", "#0b1222", "#05080f") +
            '<radialGradient id="glow" cx="0.5" cy="0.55" r="0.6"><stop offset="0" stop-color="#16304a" '
            'stop-opacity="0.65"/><stop offset="1" stop-color="#16304a" stop-opacity="0"/></radialGradient>'
            '<g id="trace"><path d="M0 0 H60 L80 20 H140" fill="none" stroke="#1b2c44" stroke-width="2"/>'
            '<circle cx="140" cy="20" r="4" fill="none" stroke="#1b2c44" stroke-width="2"/></g>')
    body = ['<rect width="640" height="1136" fill="url(#ground)"/>', '<rect width="640" height="1136" fill="url(#glow)"/>']
    # Circuit traces along both edges: the board is a lock being picked.
    for i, y in enumerate(range(160, 1136, 96)):
        body.append('<use xlink:href="#trace" x="%d" y="%d"/>' % (-20 - (i % 3) * 10, y))
        body.append('<use xlink:href="#trace" transform="translate(%d %d) scale(-1 1)"/>' % (660 + (i % 2) * 10, y + 40))
    body.append('<rect width="640" height="1136" fill="#000000" fill-opacity="0.15"/>')
    return svg((640, 1136), "\n".join(body), defs)


def main():
    for name, color, mark in COLORS:
        for bonus in (False, True):
            for selected in (False, True):
                base = "minigame_form_%s%s%s" % (name, "2" if bonus else "", "-light" if selected else "")
                write(ATLAS, base, block(color, selected, bonus))
                write(ATLAS, base + "_c", block(color, selected, bonus, mark))
    write(ATLAS, "minigame_wildcard", wildcard())
    write(ATLAS, "minigame_wildcard_selected", wildcard(True))
    write(ATLAS, "minigame_glass_bg", cell())
    write(ATLAS, "minigame_bg_leer", cell(True))
    for layer in (1, 2, 3, 4):
        # glas1 has four hits left, glas4 the last one.
        write(ATLAS, "minigame_glas%d" % layer, ice(5 - layer))
    write(ATLAS, "minigame_glas_complete", shards())
    write(ATLAS, "minigame_crossed_1", cross(1))
    write(ATLAS, "minigame_crossed_2", cross(2))
    write(ATLAS, "minigame_benachbart1", lock(1))
    write(ATLAS, "minigame_benachbart2", lock(2))
    write(ATLAS, "minigame_fels1", rock(False))
    write(ATLAS, "minigame_fels2", rock(True))
    write(ATLAS, "minigame_fels_riss", rock(False))
    for side in ("oben", "rechts", "unten", "links"):
        write(ATLAS, "minigame_fels_riss_" + side, rock(False, side))
    write(ATLAS, "block_anker", anchor())
    write(ATLAS, "block_anker_goal", anchor(56))
    write(ATLAS, "minigame_farbwechselbg", colorshift())
    for stage in (1, 2, 3, 4):
        write(ATLAS, "minigame_admin%d" % stage, bomb(stage))
    write(ATLAS, "block_water", water())
    write(ATLAS, "block_fire", fire())
    write(ATLAS, "block_portalentry", portal(False))
    write(ATLAS, "block_portalexit", portal(True))
    write(ATLAS, "minigame_info", info_icon())
    write(ATLAS, "minigame_headerlogo", header_logo())
    write(ATLAS, "bomb_particle", spark())
    write(ATLAS, "glas-zaehler", goal_icon("glas-zaehler"))
    write(ATLAS, "eis-zaehler", goal_icon("eis-zaehler"))
    write(BGS, "minigame_bg", background())


if __name__ == "__main__":
    main()
