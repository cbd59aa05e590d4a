#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (corpus/<target>/) from the game's own content
files and a few hand-made records. Run again after the content's format changes; the files are
small and committed."""
import base64
import io
import json
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "assets", "db", "content")


def content(name, lines=12):
    with open(os.path.join(CONTENT, name), "rb") as f:
        return b"".join(f.readlines()[:lines])


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def package(files, mode="add", folder="pkg"):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(folder + "/", b"")
        for name, data in files.items():
            z.writestr(folder + "/" + name, data)
        z.writestr(folder + "/appupdate.json", json.dumps({"mode": mode, "csv": list(files)}))
    return out.getvalue()


theme_row = content("themes.csv", 2).split(b"\n")[1].split(b";")
theme = {"id": 1, "name": theme_row[1].decode(), "description": json.loads(theme_row[2]), "code": "",
         "sort": 1, "is_default": True, "filename": "", "available": 1, "showinlist": 1}

# The import format: the first byte picks the table and mode, the rest is the file.
for i, name in enumerate(["variables.csv", "nodes.csv", "chapters.csv", "themes.csv", "settings.csv",
                          "gamelevels.csv", "texts.en.csv", "tutorials.csv"]):
    write("fuzz_import", name, bytes([i * 7]) + content(name))
write("fuzz_import", "custom", bytes([0]) + b"UPDATE variables SET value = 'x' WHERE id = 1\n\nDELETE FROM media\n")
write("fuzz_import", "update", bytes([40]) + b"id;value\n1;neu\n2;\xc3\xa4\xc3\xb6\n")

# Packages: sound ones of every mode and a few files, the kind the server sends.
write("fuzz_package", "add.zip", package({"variables.csv": content("variables.csv", 3)}))
write("fuzz_package", "update.zip", package({"variables.csv": b"id;value\n1;ja\n"}, "update"))
write("fuzz_package", "remove.zip", package({"media.csv": b"id\n1\n"}, "remove"))
write("fuzz_package", "two.zip", package({"nodes.csv": content("nodes.csv", 3),
                                          "custom.csv": b"DELETE FROM media\n"}))

# Answers: Base64 bodies as the server sends them, and records the target encodes itself.
ok = {"success": True, "themes": [theme]}
write("fuzz_answer", "themes.b64", base64.b64encode(json.dumps(ok).encode()))
write("fuzz_answer", "themes.json", json.dumps(ok))
write("fuzz_answer", "declined.json", json.dumps({"success": False, "message": "savegame_invalid"}))
write("fuzz_answer", "number.b64", base64.b64encode(b'{"success": 1, "savegame_id": 3}'))
write("fuzz_answer", "null.b64", base64.b64encode(b"null"))

write("fuzz_theme", "shipped.json", json.dumps(ok))
write("fuzz_theme", "two.json", json.dumps({"success": True, "themes": [
    theme, dict(theme, id=2, is_default=0, description='{"Color": "0xffffff", "Chat": {"Bubble": "-1"}}')]}))

# Savegame records: every list the restore reads, with ids the shipped tables hold.
record = {
    "settings": {"currency": 120, "appupdate_id": 0},
    "variables": [{"id": 1, "value": "w"}],
    "tutorials": [{"id": 1, "status": 1}],
    "gamelevels": [{"id": 1, "stars_earned": 2, "popup_shown": 0, "unlock_tries": 1, "bonusturns": 0}],
    "gameboosts": [{"id": 1, "amount": 3}],
    "chatTypes": [{"id": 1, "active": 1, "is_available": 1, "online_status": 1, "online_status_list": 1,
                   "relationship": 50, "gallery_unlocked": 0, "like_1": "", "like_2": "", "like_3": "",
                   "like_4": "", "like_5": ""}],
    "chapters": [{"id": 1, "chapter_id": 11, "activationcode": "", "activationcode_active": 0,
                  "is_active": 1, "online_status": 0}],
    "nodes": [{"id": 26644, "status": "finished", "sort": 1, "date_start": "23:12"},
              {"id": 1002, "status": "open", "sort": 2, "date_start": "23:13"}],
    "media": [{"id": 1, "kind": "picture", "text_id": "st_1002", "filename": "a", "filename_preview": "a",
               "chat_type_id": 1, "name_anruf": "", "avatar_anruf": "", "read": 0}],
    "themes": [{"id": 1, "is_active": True, "available": "1", "showinlist": 1}],
}
write("fuzz_savegame", "full.json", json.dumps(record))
write("fuzz_savegame", "settings.json", json.dumps({"settings": {"currency": None}}))

# Node payloads: those of our own story.
for i, line in enumerate(content("nodes.csv", 40).split(b"\n")[1:]):
    fields = line.split(b";")
    if len(fields) > 4 and i % 4 == 0:
        write("fuzz_node", "node%02d.json" % i, fields[4])
write("fuzz_node", "numbers.json", '{"children": ["1", 2, 3.5, "x"], "delay_after": " 7 ", "time": "-3"}')
# Regression seeds: control characters in keys, which a payload may not hold.
write("fuzz_node", "node_nul_key.json", '{"text_id":"a","\\u0000":1,"children":[3]}')
write("fuzz_node", "node_control_keys.json", '{"answers":[{"\\u0000b":1,"a":2,"b":3}],"x\\u0001":{"\\u0000":[]}}')

# Level rows: each shipped level as the column map the target reads (a JSON column as its parsed
# value, a whole number as a number), its pass chosen by its id, then a NUL and the bytes its
# moves are drawn from. Then a few hand-made rows at the edges of the format.
def level_seed(row, moves):
    return json.dumps(row).encode() + b"\0" + bytes(moves)


def moves_for(n):
    # A fixed pseudo-random script, so the seeds are the same each time they are written.
    state, out = n * 2654435761 % 2**32 or 1, []
    for _ in range(160):
        state = (state * 1103515245 + 12345) % 2**31
        out.append(state >> 16 & 0xFF)
    return out


def column(text):
    if text.lstrip("-").isdigit():
        return int(text)
    if text[:1] in "[{":
        try:
            return json.loads(text)
        except ValueError:
            return text
    return text


with open(os.path.join(CONTENT, "gamelevels.csv"), encoding="utf-8") as f:
    lines = f.read().splitlines()
names = lines[0].split(";")
shipped = []
for line in lines[1:]:
    row = {k: column(v) for k, v in zip(names, line.split(";"))}
    row["stars_earned"] = row["id"] % 3
    shipped.append(row)
    write("fuzz_level", "level%02d" % row["id"], level_seed(row, moves_for(row["id"])))

base = {"id": 100, "category_id": 1, "stars_max": 1, "stars_earned": 0, "bonus_chance": "0",
        "turns_max": {"1": {"round": "0", "value": "5"}},
        "colors": [{"color": "437dc0", "pct": 100}, {"color": "46c17d", "pct": 100}],
        "goals": [{"color": "437dc0", "amount": 3, "kind": "block"}]}
edges = {
    # the smallest board that has a move, and the largest the format allows
    "two_cells": {"playingfield": [["1", "1"]]},
    "full": {"playingfield": [["1"] * 8] * 10},
    # a portal pair, water and fire, bombs, a chain rock and anchors with their limits
    "portals": {"playingfield": [["1", "1", "porte-1"], ["1", "1", "1"], ["porta-1", "1", "1"]]},
    "hazards": {"playingfield": [["wass", "1", "fire", "1"], ["b-3-0", "chain-b", "1", "ank"],
                                 ["1", "1", "g3", "l2"], ["c2", "o2", "cs", "1"]],
                "anker_spawnlimit": 1, "anker_collimit": "0,3", "bombrandom_turn": 1,
                "bombrandom_limit": 0, "bombrandom_definition": 2, "bombrandom_turnstart": 1},
    # wildcards from the start and entering, colour shifts without end, one colour only
    "wildcards": {"playingfield": [["wc", "1", "1"], ["1", "wc", "1"]], "wildcard_startrng": 4,
                  "wildcard_turnlimit": 1, "wildcard_spawnlimit": 1, "colorshift_amount": 999,
                  "colors": [{"color": "cb6568", "pct": 1, "pct_lose": 5}], "unlock_tries": 3},
    # a saved board instead of the layout, and texts where numbers belong
    "saved": {"playingfield": [["1", "1"], ["1", "1"]],
              "playingfield_current": '[["color-0","color-1"],["g1_c2","color-0"]]',
              "bonus_chance": "x", "bombrandom_turn": "null", "turns_max": [{"round": "", "value": ""}]},
}
for name, fields in edges.items():
    write("fuzz_level", name, level_seed(dict(base, **fields), moves_for(len(name))))
