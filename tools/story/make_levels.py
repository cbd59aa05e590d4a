#!/usr/bin/env python3
"""Writes the minigame levels of our story's category as import files under assets/db/content/.

One category ("Haus Vesper") of fourteen levels, from easy to hard. Each level has three layouts,
one per star pass, and together they use every special cell of the board and every goal kind.
Run it after changing a level: python3 tools/story/make_levels.py

A layout is given as rows of cell codes separated by blanks (see the board's cell codes: "1" a
plain cell, "0" no cell, "g1"-"g4" ice, "c1"/"c2" crosses, "l1"/"l2" locks, "o1"/"o2" obstacles,
"porte-N"/"porta-N" portal entry and exit, "chain-t/r/b/l" chain rocks, "ank" anchors, "wass"
water, "fire", "cs" colour shifts, "b-V-T" bombs, "wc" wildcards, "2" an empty start, "color-N",
joined by "_"). The tests play every level from fixed seeds and fail when one cannot be won.
"""
import json
import sys

from make_story import write  # the import files' writer, into assets/db/content/

MAX_COLS, MAX_ROWS = 8, 10
COLORS = {"B": "437dc0", "G": "46c17d", "R": "cb6568", "Y": "cbbc65", "V": "c146a8"}
CATEGORY = 1


def grid(*rows):
    layout = [row.split() for row in rows]
    width = len(layout[0])
    if len(layout) > MAX_ROWS or width > MAX_COLS or any(len(r) != width for r in layout):
        sys.exit("layout is not a rectangle within %dx%d: %r" % (MAX_COLS, MAX_ROWS, rows))
    return layout


def plain(cols, rows):
    return grid(*[" ".join(["1"] * cols)] * rows)


def colors(letters, weights=None):
    weights = weights or {}
    return [{"color": COLORS[c], "pct": weights.get(c, 100)} for c in letters]


def goal(kind, amount, color=""):
    return {"color": COLORS[color] if color else "", "amount": amount, "kind": kind}


def turns(first, second, third):
    return {"1": {"round": "0", "value": str(first), "valuelose": ""},
            "2": {"round": "1", "value": str(second), "valuelose": ""},
            "3": {"round": "2", "value": str(third), "valuelose": ""}}


LEVELS = [
    # 1: chains and loops on open boards.
    dict(colors=colors("BGR"), goals=[goal("block", 18, "R")], turns=turns(20, 18, 16), difficulty="leicht",
         layouts=[plain(6, 6), plain(6, 7),
                  grid("0 1 1 1 1 1 0", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                       "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "0 1 1 1 1 1 0")]),
    # 2: ice, one layer to three.
    dict(colors=colors("BGRY"), goals=[goal("ice", 10)], turns=turns(22, 20, 18), difficulty="leicht",
         layouts=[grid("1 1 1 1 1 1", "1 1 1 1 1 1", "1 g1 g1 g1 g1 1", "1 g1 1 1 g1 1", "1 g1 g1 g1 g1 1",
                       "1 1 1 1 1 1", "1 1 1 1 1 1"),
                  grid("1 1 1 1 1 1", "1 1 1 1 1 1", "1 g2 g1 g1 g2 1", "1 g1 1 1 g1 1", "1 g2 g1 g1 g2 1",
                       "1 1 1 1 1 1", "1 1 1 1 1 1"),
                  grid("1 1 1 1 1 1 1", "1 g1 1 1 1 g1 1", "1 1 g2 g1 g2 1 1", "1 g1 g1 g3 g1 g1 1",
                       "1 1 g2 g1 g2 1 1", "1 g1 1 1 1 g1 1", "1 1 1 1 1 1 1")]),
    # 3: water spreads from the layout's water along every chain that touches it.
    dict(colors=colors("BGR"), goals=[goal("water", 22)], turns=turns(20, 18, 16), difficulty="leicht",
         layouts=[grid("1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1",
                       "wass 1 1 1 1 1"),
                  grid("1 1 1 1 1 wass", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1",
                       "1 1 1 1 1 1", "wass 1 1 1 1 1"),
                  grid("1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 g1 1 g1 1 1", "1 1 1 1 1 1 1",
                       "1 1 g1 1 g1 1 1", "1 1 1 1 1 1 1", "1 1 1 wass 1 1 1")]),
    # 4: anchors must reach the bottom; new ones come in the middle columns.
    dict(colors=colors("BGR"), goals=[goal("anker", 3)], turns=turns(22, 20, 18),
         anker_turnlimit=6, anker_collimit="1,2,3,4",
         layouts=[grid("1 ank 1 ank 1 1", "1 1 1 1 ank 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1",
                       "1 1 1 1 1 1"),
                  grid("1 1 ank 1 1 1", "1 ank 1 1 ank 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1",
                       "1 1 1 1 1 1", "1 1 1 1 1 1"),
                  grid("1 1 ank 1 ank 1 1", "1 1 1 1 1 1 1", "1 1 1 0 1 1 1", "1 1 1 0 1 1 1",
                       "1 ank 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1")]),
    # 5: locks break from their neighbours, and hold their block until then.
    dict(colors=colors("BGRY"), goals=[goal("lock", 6), goal("block", 10, "G")], turns=turns(22, 20, 18),
         difficulty="mittel",
         layouts=[grid("1 1 1 1 1 1", "1 l2 1 1 l2 1", "1 1 l2 l2 1 1", "1 1 1 1 1 1", "1 l2 1 1 l1 1",
                       "1 1 l2 1 1 1", "1 1 1 1 1 1"),
                  grid("1 1 1 1 1 1", "1 l1 1 1 l1 1", "1 1 l2 l2 1 1", "1 1 1 1 1 1", "1 l1 1 1 l1 1",
                       "1 1 l2 l2 1 1", "1 1 1 1 1 1"),
                  grid("1 1 1 1 1 1 1", "1 l1 1 g1 1 l1 1", "1 1 l2 1 l2 1 1", "1 g1 1 1 1 g1 1",
                       "1 1 l2 1 l2 1 1", "1 l1 1 g1 1 l1 1", "1 1 1 1 1 1 1")]),
    # 6: obstacles hold up the blocks above them until their chained neighbours break them.
    dict(colors=colors("BGR"), goals=[goal("obstacle", 4)], turns=turns(16, 15, 14),
         layouts=[grid("1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 o1 1 1 o1 1", "1 1 1 1 1 1",
                       "1 1 o2 o2 1 1", "1 1 1 1 1 1"),
                  grid("1 1 1 1 1 1", "1 1 1 1 1 1", "1 o2 1 1 o2 1", "1 1 1 1 1 1", "1 1 1 1 1 1",
                       "1 o2 1 1 o2 1", "1 1 1 1 1 1"),
                  grid("1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 o1 1 o2 1 o1 1", "1 1 1 1 1 1 1",
                       "1 1 1 1 1 1 1", "1 1 o2 1 o2 1 1", "1 1 1 1 1 1 1")]),
    # 7: crosses: their block joins a chain but cannot start one.
    dict(colors=colors("BGRY"), goals=[goal("cross", 5), goal("block", 10, "B")], turns=turns(24, 22, 20),
         layouts=[grid("1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1",
                       "1 c2 1 1 c2 1", "c2 1 c2 c2 1 c1"),
                  grid("1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1",
                       "1 1 1 1 1 1", "c2 c1 c2 c2 c1 c2"),
                  grid("1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                       "1 1 g1 1 g1 1 1", "1 c2 1 1 1 c2 1", "c1 1 c2 c1 c2 1 c1")]),
    # 8: portals carry blocks from one column to the top of another; blocks fall across holes.
    dict(colors=colors("BGR"), goals=[goal("bonusblock", 8, "B"), goal("block", 10, "R")],
         turns=turns(22, 20, 18), difficulty="mittel", bonus_chance="30",
         layouts=[grid("2 2 1 1 1 porta-1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 0 0 1 1", "1 1 0 0 1 1",
                       "1 1 1 1 1 1", "1 1 1 1 1 1", "porte-1 1 1 1 1 1"),
                  grid("porta-1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 0 1 1 1", "1 1 0 1 1 1", "1 1 1 1 1 1",
                       "1 1 1 1 1 1", "1 1 1 1 1 porte-1"),
                  grid("porta-1 1 1 2 1 1 porta-2", "1 1 1 1 1 1 1", "1 0 1 1 1 0 1", "1 0 1 1 1 0 1",
                       "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 porte-2 1 porte-1 1 1")]),
    # 9: chain rocks break only from their marked side; colour-shift cells recolour their block.
    dict(colors=colors("BGRY"), goals=[goal("block", 12, "Y")], turns=turns(22, 20, 18), colorshift_amount=3,
         layouts=[grid("1 1 1 1 1 1", "1 cs 1 1 cs 1", "1 chain-b 1 1 chain-b 1", "1 1 1 1 1 1",
                       "1 1 cs cs 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1"),
                  grid("1 1 1 1 1 1", "1 1 1 1 1 1", "chain-r 1 cs cs 1 chain-l", "1 1 1 1 1 1",
                       "1 1 chain-t 1 1 1", "1 1 1 1 cs 1", "1 1 1 1 1 1"),
                  grid("1 1 1 1 1 1 1", "1 cs 1 1 1 cs 1", "1 1 chain-b 1 chain-b 1 1", "1 1 1 1 1 1 1",
                       "1 1 1 cs 1 1 1", "chain-r 1 1 1 1 1 chain-l", "1 1 1 1 1 1 1")]),
    # 10: fire spreads from every group that lost nothing in the move.
    dict(colors=colors("BGRY"), goals=[goal("block", 14, "R")], turns=turns(22, 20, 18), difficulty="mittel",
         layouts=[grid("fire 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1",
                       "1 1 1 1 1 1", "1 1 1 1 1 fire"),
                  grid("fire fire 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1",
                       "1 1 1 1 1 1", "1 1 1 1 fire fire"),
                  grid("1 1 1 fire 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "fire 1 1 1 1 1 fire",
                       "1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 fire 1 1 1")]),
    # 11: bombs count down to their last stage; random bombs come every fourth turn.
    dict(colors=colors("BGRY"), goals=[goal("ice", 6), goal("block", 12, "G")], turns=turns(26, 24, 22),
         difficulty="schwer", bombrandom_definition=5, bombrandom_turn=4, bombrandom_turnstart=3,
         bombrandom_limit=2,
         layouts=[grid("1 1 1 1 1 1", "1 1 1 1 1 1", "1 g1 b-4-0 1 g1 1", "1 1 1 1 1 1", "1 g1 1 1 b-2-4 1",
                       "1 1 g1 g1 1 1", "g1 1 1 1 1 g1"),
                  grid("1 1 1 1 1 1", "1 b-3-0 1 1 b-3-0 1", "1 g1 1 1 g1 1", "1 1 g2 g2 1 1", "1 g1 1 1 g1 1",
                       "1 1 1 1 1 1", "1 1 b-3-2 1 1 1"),
                  grid("1 1 1 1 1 1 1", "1 g1 1 b-4-0 1 g1 1", "1 1 g1 1 g1 1 1", "1 1 1 1 1 1 1",
                       "1 b-3-3 1 g2 1 b-3-3 1", "1 1 g1 1 g1 1 1", "1 1 1 1 1 1 1")]),
    # 12: wildcards join any colour and take the colour of the chain.
    dict(colors=colors("BGRYV"), goals=[goal("block", 10, "V"), goal("block", 10, "R")], turns=turns(24, 22, 20),
         wildcard_startrng=3, wildcard_turnlimit=4, wildcard_spawnlimit=1,
         layouts=[grid("1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 1 wc 1 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 wc 1 1",
                       "1 1 1 1 1 1 1", "1 1 1 1 1 1 1"),
                  grid("1 1 1 1 1 1 1", "1 1 1 1 1 1 1", "1 wc 1 1 1 wc 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1",
                       "1 1 1 wc 1 1 1", "1 1 1 1 1 1 1", "1 1 1 1 1 1 1"),
                  grid("1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1", "1 1 wc 1 1 wc 1 1", "1 1 1 1 1 1 1 1",
                       "1 1 1 1 1 1 1 1", "1 1 wc 1 1 wc 1 1", "1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1")]),
    # 13: the cellar door: anchors that keep coming, obstacles and chain rocks in their way.
    dict(colors=colors("BGR"), goals=[goal("anker", 4), goal("obstacle", 3)], turns=turns(26, 24, 22),
         difficulty="schwer", anker_spawnlimit=1,
         layouts=[grid("1 ank 1 1 ank 1", "1 1 1 1 1 1", "1 1 o1 o1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1",
                       "1 o1 1 1 1 1", "1 1 1 1 1 1"),
                  grid("ank 1 1 1 1 ank", "1 1 1 1 1 1", "1 o2 1 1 o1 1", "1 1 1 1 1 1", "1 1 chain-b 1 o1 1",
                       "1 1 1 1 1 1", "1 1 1 1 1 1"),
                  grid("1 ank 1 1 1 ank 1", "1 1 1 1 1 1 1", "1 o1 1 1 1 o1 1", "1 1 1 chain-t 1 1 1",
                       "1 1 1 1 1 1 1", "1 1 o2 1 1 1 1", "1 1 1 1 1 1 1")]),
    # 14: everything at once.
    dict(colors=colors("BGRY"), goals=[goal("water", 10), goal("lock", 3), goal("anker", 2)],
         turns=turns(28, 26, 24), difficulty="schwer", bonus_chance="15", colorshift_amount=5,
         anker_turnlimit=7, anker_collimit="2,5", wildcard_startrng=2,
         bombrandom_definition=5, bombrandom_turn=6, bombrandom_turnstart=4, bombrandom_limit=2,
         layouts=[grid("porta-1 1 ank 1 1 ank 1 1", "1 1 1 1 1 1 1 1", "1 l2 1 cs 1 1 l2 1", "1 1 1 1 0 1 1 1",
                       "1 g1 1 1 0 1 c2 1", "1 1 1 l2 1 1 1 fire", "1 1 o1 1 1 1 1 1",
                       "wass 1 1 1 1 b-3-0 1 porte-1"),
                  grid("1 1 1 ank 1 1 1 porta-1", "1 1 1 1 1 1 1 1", "1 l1 1 1 1 l1 1 1", "1 1 cs 0 0 1 1 1",
                       "1 1 1 1 1 1 g2 1", "chain-l 1 1 1 l2 1 1 1", "1 1 1 o1 1 1 1 1",
                       "porte-1 1 1 1 1 1 1 wass"),
                  grid("porta-1 1 1 1 1 ank 1 1", "1 1 1 1 1 1 1 1", "1 l2 1 1 1 1 l1 1", "1 1 fire 1 1 1 1 1",
                       "1 1 1 cs 1 c1 1 1", "1 g1 1 1 1 1 l2 1", "1 1 1 b-2-5 1 1 1 1", "1 1 1 o1 1 1 1 1",
                       "wass 1 1 1 1 1 1 porte-1")]),
]

COLUMNS = ["id", "category_id", "turns_max", "stars_needed", "stars_max", "playingfield", "colors", "goals",
           "blocks", "stars_earned", "extrablocks", "sort", "stars_pct", "boost_activation", "tresor_rewards",
           "popup_image", "popup_content", "popup_shown", "unlock_tries", "bonusturns", "bonusturns_count",
           "difficulty", "bonus_chance", "colorshift_amount", "playingfield2", "playingfield3", "extrablocks2",
           "extrablocks3", "bombrandom_turn", "bombrandom_limit", "bombrandom_definition", "bombrandom_turnstart",
           "showhints", "anker_turnlimit", "anker_spawnlimit", "wildcard_turnlimit", "wildcard_spawnlimit",
           "wildcard_startrng", "anker_collimit", "playingfield_current"]


def compact(value):
    return json.dumps(value, separators=(",", ":"))


def level_rows():
    rows = []
    for number, level in enumerate(LEVELS, start=1):
        first, second, third = level["layouts"]
        values = {
            "id": number, "category_id": CATEGORY, "turns_max": compact(level["turns"]),
            "stars_needed": number - 1, "stars_max": 3, "playingfield": compact(first),
            "colors": compact(level["colors"]), "goals": compact(level["goals"]), "blocks": "[]",
            "stars_earned": 0, "extrablocks": "[]", "sort": number, "stars_pct": "[]", "boost_activation": "",
            "tresor_rewards": "[]", "popup_image": "", "popup_content": "", "popup_shown": 0, "unlock_tries": 0,
            "bonusturns": 0, "bonusturns_count": 0, "difficulty": level.get("difficulty", ""),
            "bonus_chance": level.get("bonus_chance", "10"), "colorshift_amount": level.get("colorshift_amount", 0),
            "playingfield2": compact(second), "playingfield3": compact(third), "extrablocks2": "",
            "extrablocks3": "", "bombrandom_turn": level.get("bombrandom_turn", 0),
            "bombrandom_limit": level.get("bombrandom_limit", 0),
            "bombrandom_definition": level.get("bombrandom_definition", ""),
            "bombrandom_turnstart": level.get("bombrandom_turnstart", 0), "showhints": 0,
            "anker_turnlimit": level.get("anker_turnlimit", 0), "anker_spawnlimit": level.get("anker_spawnlimit", 0),
            "wildcard_turnlimit": level.get("wildcard_turnlimit", 0),
            "wildcard_spawnlimit": level.get("wildcard_spawnlimit", 0),
            "wildcard_startrng": level.get("wildcard_startrng", 0),
            "anker_collimit": level.get("anker_collimit", ""), "playingfield_current": "",
        }
        rows.append([values[c] for c in COLUMNS])
    return rows


def main():
    write("gamecategories.csv",
          ["id", "name", "type", "goal", "active", "unlocked", "cost_skip", "reward_end_value", "reward_end_type",
           "reward_received", "boost_activation", "cost_skip_default", "node_id", "earnbics_node_id"],
          [[CATEGORY, "Haus Vesper", "stars", 0, 0, 0, "50", "", "", 0, "", "50", 0, 0]])
    write("gamelevels.csv", COLUMNS, level_rows())


if __name__ == "__main__":
    main()
