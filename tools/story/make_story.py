#!/usr/bin/env python3
"""Writes our story ("Haus Vesper") as import files under assets/db/content/.

The story is told here once, in German, English and French, and this script turns it into the
rows of chat_types, chapters, nodes, variables and texts that the database builder imports.
Run it after changing the story: python3 tools/story/make_story.py

Chapter `sort` values and `chapter_id` values differ on purpose throughout, so that code mixing
the two up breaks a test.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "db", "content")

# --- contacts ---------------------------------------------------------------------------------
MARA, JONAS, UNKNOWN, ALBRECHT, HOUSE, WENDT = 1, 2, 3, 4, 5, 6

CHAT_TYPES = [
    # id, name key, avatar, sort, group chat, show at once, texts of the name
    (MARA, "chattype_1", "mara", 1, 0, 1, None),
    (JONAS, "chattype_2", "jonas", 2, 0, 0, ("Jonas", "Jonas", "Jonas")),
    (UNKNOWN, "chattype_3", "unbekannt", 3, 0, 1, ("Unbekannte Nummer", "Unknown number", "Numéro inconnu")),
    (ALBRECHT, "chattype_4", "albrecht", 4, 0, 0, ("Frau Albrecht", "Mrs Albrecht", "Mme Albrecht")),
    (HOUSE, "chattype_5", "hausvesper", 5, 1, 0, ("Haus Vesper 3B", "Vesper House 3B", "Maison Vesper 3B")),
    (WENDT, "chattype_6", "wendt", 6, 0, 1, ("Kommissar Wendt", "Inspector Wendt", "Commissaire Wendt")),
]

# --- chapters: sort, chapter_id, day, chat type, extra columns ---------------------------------
CHAPTERS = [
    (50000, 11, 1, MARA, {"is_active": 1, "is_active_default": 1, "start": "true", "time_start": "23:12"}),
    (50100, 12, 1, HOUSE, {"time_start": "23:40"}),
    (50200, 13, 1, UNKNOWN, {"time_start": "00:17"}),
    # The second episode begins with the second day: its intro page opens before the chapter of
    # sort 54700 and fetches that day's media.
    (54700, 15, 2, JONAS, {"time_start": "08:05"}),
    (54710, 16, 2, WENDT, {"activationcode": "2847", "time_start": "09:30"}),
    (54720, 21, 2, UNKNOWN, {"time_start": "21:03"}),
    (54800, 22, 2, MARA, {"individuelles_angebot": 1, "time_start": "22:30"}),  # ending: the police
    (54900, 23, 2, HOUSE, {"individuelles_angebot": 1, "time_start": "22:31"}),  # ending: the cellar
]
DAY_OF = {c[0]: c[2] for c in CHAPTERS}

# --- variables ----------------------------------------------------------------------------------
VARIABLES = [
    # id, type, name, default
    (1, "input", "geschlecht", ""),
    (2, "input", "popup_orientierung", ""),
    (3, "counter", "currency", "0"),
    (4, "input", "duze_node_used", ""),
    (5, "counter", "countdown_bomb", "0"),
    (6, "input", "decision_latest", ""),
    (7, "input", "codeinput", ""),
    (8, "counter", "usernamesound", "0"),
    (9, "counter", "fileclicks_count", "0"),
    (10, "counter", "vertrauen", "0"),  # how far the player trusts the unknown number
    (11, "input", "antwort_keller", ""),  # what the player answered about the cellar
    # The player's profile in the phone's profile app.
    (12, "input", "user_avatar", ""),
    (13, "input", "user_status", ""),
    (14, "input", "user_film", ""),
    (15, "input", "user_musik", ""),
    (16, "input", "user_stimmung", ""),
]
TRUST = 10

nodes = []  # rows in story order
texts = []  # (key, de, en, fr)


def text(key, de, en, fr):
    texts.append((key, de, en, fr))
    return key


def node(nid, ntype, chapter, chat, payload=None, say=None, status="closed", children=None):
    """One node. say: (de, en, fr) for its text_id, keyed by the node's id."""
    p = dict(payload or {})
    if say is not None:
        p["text_id"] = text("st_%d" % nid, *say)
    p["children"] = children if children is not None else []
    nodes.append({"id": nid, "type": ntype, "chapter": chapter, "chat": chat, "payload": p, "status": status})
    return nid


def chain(ids):
    """Links each node to the next one of the list (a node with children keeps them)."""
    by_id = {n["id"]: n for n in nodes}
    for a, b in zip(ids, ids[1:]):
        if not by_id[a]["payload"]["children"]:
            by_id[a]["payload"]["children"] = [b]


def msg(nid, chapter, chat, de, en, fr, **extra):
    p = {"delay_after": "1", "delay_writing": "1"}
    p.update(extra)
    return node(nid, "text", chapter, chat, p, (de, en, fr))


def me(nid, chapter, chat, de, en, fr, **extra):
    p = {"delay_after": "1"}
    p.update(extra)
    return node(nid, "textuser", chapter, chat, p, (de, en, fr))


def payload(nid):
    return next(n for n in nodes if n["id"] == nid)["payload"]


def options(parent, opts):
    """A decision: the parent's children are the options; each option leads on by itself."""
    payload(parent)["children"] = list(opts)


def lead_on(ids, to):
    """Each of the nodes (the options of a decision, the ends of branches) leads on to the same node."""
    for nid in ids:
        payload(nid)["children"] = [to]


# ================================================================================================
# Chapter 1 (sort 50000, day 1): Mara, the first night.
C = 50000
ch1 = [
    node(26644, "text", C, MARA, {"delay_after": "1"}, None, status="start"),
    msg(1002, C, MARA, "Sorry, ich weiß, es ist spät. Wie soll ich dich eigentlich in meinem neuen Handy speichern?",
        "Sorry, I know it's late. What should I save you as in my new phone?",
        "Désolée, je sais qu’il est tard. Sous quel nom je t’enregistre dans mon nouveau téléphone ?"),
    node(1003, "codeinput", C, MARA, {"inputtype": "username"},
         ("Dein Vorname", "Your first name", "Ton prénom")),
    msg(1004, C, MARA, "Okay, %username%. Gespeichert. 😅", "Okay, %username%. Saved. 😅", "D’accord, %username%. Enregistré. 😅"),
    msg(1005, C, MARA, "Da war wirklich jemand. Er hat nur dagestanden und auf mein Fenster gestarrt.",
        "There really was someone. He just stood there, staring at my window.",
        "Il y avait vraiment quelqu’un. Il restait planté là, à fixer ma fenêtre."),
    node(1006, "image", C, MARA, {"type": "picture", "side": "left", "filename": "story_window",
                                  "filename_preview": "story_window", "delay_writing": "1", "delay_after": "1"}),
    msg(1007, C, MARA, "Siehst du ihn? Unter der Laterne.", "Can you see him? Under the streetlight.",
        "Tu le vois ? Sous le lampadaire."),
    node(1008, "decision", C, MARA, {"text_id": text("st_1008_q", "Ich sehe niemanden.", "I can't see anyone.", "Je ne vois personne.")}),
    node(1009, "decision", C, MARA, {"beziehungsstatus": "10", "beziehungsstatus_art": "additiv",
                                     "text_id": text("st_1009", "Ruf die Polizei, sofort!", "Call the police, right now!",
                                                     "Appelle la police, tout de suite !")}),
    node(1010, "decision", C, MARA, {"variables": [{"variable_id": str(TRUST), "change_type": "add", "change_val": "1"}],
                                     "text_id": text("st_1010", "Vielleicht ist es nur ein Nachbar.",
                                                     "Maybe it's just a neighbour.", "C’est peut-être juste un voisin.")}),
]
# The first "decision" node above is itself one option; the node before them offers all three.
options(1007, [1008, 1009, 1010])
after1 = msg(1011, C, MARA, "Jetzt ist er weg. Einfach weg.", "Now he's gone. Just gone.", "Maintenant il est parti. Disparu.")
lead_on((1008, 1009, 1010), after1)
ch1b = [
    after1,
    node(1012, "image", C, MARA, {"type": "sticker", "side": "left", "filename": "sticker_scared", "delay_after": "1"}),
    # The window picture also lands in the phone's files and among the player's own media.
    node(1020, "media", C, MARA, {"type": "picture", "chat_type_id": "0", "filename": "story_window",
                                  "filename_preview": "story_window"}),
    node(1021, "media", C, MARA, {"type": "picture", "chat_type_id": "-1", "filename": "story_window",
                                  "filename_preview": "story_window"}),
    node(1022, "diarynote", C, MARA, {
        "headline": text("diary_1_head", "Der Mann unter der Laterne", "The man under the streetlight",
                         "L’homme sous le lampadaire"),
        "text": text("diary_1_text",
                     "Mara hat mir kurz vor Mitternacht geschrieben. Vor ihrem Fenster stand ein Mann und starrte "
                     "hinauf. Sie hat ein Foto geschickt.",
                     "Mara texted me just before midnight. A man stood outside her window, staring up. She sent "
                     "a photo.",
                     "Mara m’a écrit juste avant minuit. Un homme se tenait sous sa fenêtre et fixait l’étage. "
                     "Elle a envoyé une photo.")}),
    node(1013, "delay", C, MARA, {"delay_busy": "3", "online_status": "0",
                                  "offline_text": text("st_1013", "Mara ist jetzt offline", "Mara is offline now",
                                                       "Mara est maintenant hors ligne")}),
]
chain([n for n in ch1[:8] if n not in (1008,)])
chain(ch1b)

# ================================================================================================
# Chapter 2 (sort 50100, day 1): the house's group chat. Members join, talk and leave.
C = 50100
g = [
    node(1101, "textstatus", C, HOUSE, {"chat_type_id": str(ALBRECHT), "status_type": "addgroupmember"},
         ("Frau Albrecht hat dich hinzugefügt", "Mrs Albrecht added you", "Mme Albrecht t’a ajouté·e"), status="closed"),
    msg(1102, C, HOUSE, "Willkommen im Haus, %username%! Hier besprechen wir alles, was den Hausflur betrifft.",
        "Welcome to the house, %username%! We discuss everything about the stairwell here.",
        "Bienvenue dans la maison, %username% ! On discute ici de tout ce qui concerne la cage d’escalier.",
        chat_type_id=str(ALBRECHT)),
    node(1103, "textstatus", C, HOUSE, {"chat_type_id": str(JONAS), "status_type": "addgroupmember"},
         ("Jonas ist beigetreten", "Jonas joined", "Jonas a rejoint le groupe")),
    msg(1104, C, HOUSE, "Hat noch jemand das Klopfen im Keller gehört?", "Did anyone else hear the knocking in the cellar?",
        "Quelqu’un d’autre a entendu les coups dans la cave ?", chat_type_id=str(JONAS)),
    msg(1105, C, HOUSE, "Der Keller ist seit Jahren abgeschlossen, Jonas.", "The cellar has been locked for years, Jonas.",
        "La cave est fermée à clé depuis des années, Jonas.", chat_type_id=str(ALBRECHT)),
    msg(1106, C, HOUSE, "Ich habe den Schlüssel gefunden. Er lag vor meiner Tür.",
        "I found the key. It was lying outside my door.", "J’ai trouvé la clé. Elle était devant ma porte.",
        chat_type_id=str(ALBRECHT)),
    node(1107, "removenode", C, HOUSE, {"node_id": "1106", "replacenode": "1", "delay_after": "1"}),
    node(1108, "displaytext", C, HOUSE, {"side": "center", "fontsize": "30", "delay_after": "1"},
         ("Niemand schreibt etwas.", "Nobody writes anything.", "Personne n’écrit rien.")),
    node(1109, "image", C, HOUSE, {"type": "picture", "side": "left", "filename": "story_key",
                                   "filename_preview": "story_key", "chat_type_id": str(JONAS), "delay_writing": "1"}),
    msg(1110, C, HOUSE, "Wer hat Frau Albrechts Nachricht gelöscht??", "Who deleted Mrs Albrecht's message??",
        "Qui a supprimé le message de Mme Albrecht ??", chat_type_id=str(JONAS)),
    node(1114, "deleted", C, HOUSE, {"chat_type_id": str(JONAS)},
         ("Ich war das nicht.", "It wasn't me.", "Ce n’était pas moi.")),
    node(1115, "removed", C, HOUSE, {"chat_type_id": str(ALBRECHT), "delay_after": "1"}),
    node(1111, "textstatus", C, HOUSE, {"chat_type_id": str(ALBRECHT), "status_type": "removegroupmember"},
         ("Frau Albrecht hat die Gruppe verlassen", "Mrs Albrecht left the group", "Mme Albrecht a quitté le groupe")),
    node(1112, "toast", C, HOUSE, {"chat_type_id": str(UNKNOWN),
                                   "title_id": text("st_1112_t", "Unbekannte Nummer", "Unknown number", "Numéro inconnu"),
                                   "text_id": text("st_1112", "Ich sehe dich.", "I can see you.", "Je te vois.")}),
    node(1113, "chatlistshake", C, HOUSE, {}),
    msg(1116, C, HOUSE, "Die Kellertür hat ein Zahlenschloss. Ich krieg es nicht auf. Knack du es, mit Vidivarav bei deinen Apps!",
        "The cellar door has a combination lock. I can't open it. You crack it, with Vidivarav in your apps!",
        "La porte de la cave a un cadenas à code. Je n’arrive pas à l’ouvrir. Craque-le, avec Vidivarav dans tes applis !",
        chat_type_id=str(JONAS)),
    # The story waits here until three stars of the house's category are won.
    node(1117, "minigame", C, HOUSE, {"gamecategory_id": "1", "goal": "3", "type": "default"}),
]
chain(g)

# ================================================================================================
# Chapter 3 (sort 50200, day 1): the unknown number. Typing, erasing, a voice, a countdown.
C = 50200
u = [
    msg(1201, C, UNKNOWN, "Du hättest nicht in Wohnung 3B ziehen sollen.", "You shouldn't have moved into flat 3B.",
        "Tu n’aurais pas dû emménager dans l’appartement 3B."),
    msg(1202, C, UNKNOWN, "Ich weiß, wie du heißt, %username%.", "I know your name, %username%.", "Je sais comment tu t’appelles, %username%.",
        delay_writecancel="2", delay_writerepeat="2"),
    node(1203, "audioplayer", C, UNKNOWN, {"side": "left", "filename": "voice_unknown1", "delay_after": "1"}),
    node(1204, "filtereffect", C, UNKNOWN, {"effect": "pixelate", "effect_duration": "1"}),
    node(1216, "cancelwrite", C, UNKNOWN, {"node_id": "1205", "delay_cancel": "1"}),
    node(1217, "countdownbomb", C, UNKNOWN, {"countdown": "10"}),
    msg(1205, C, UNKNOWN, "Antworte. Du hast zehn Sekunden.", "Answer. You have ten seconds.", "Réponds. Tu as dix secondes."),
    node(1206, "decision", C, UNKNOWN, {"countdown": "10", "variables": [{"variable_id": str(TRUST), "change_type": "add", "change_val": "2"}],
                                        "text_id": text("st_1206", "Wer bist du?", "Who are you?", "Qui es-tu ?")}),
    node(1207, "decision", C, UNKNOWN, {"countdown": "10", "variables": [{"variable_id": str(TRUST), "change_type": "sub", "change_val": "1"}],
                                        "text_id": text("st_1207", "Lass mich in Ruhe!", "Leave me alone!", "Laisse-moi tranquille !")}),
]
chain(u[:7])
options(1205, [1206, 1207])
u2 = [
    msg(1208, C, UNKNOWN, "Schau aus dem Fenster.", "Look out of the window.", "Regarde par la fenêtre."),
    node(1212, "spy", C, UNKNOWN, {"active": "1"}),
    node(1209, "flimmerpicture", C, UNKNOWN, {"filename": "story_face"}),
    node(1213, "avatarchange", C, UNKNOWN, {"chattype_id": str(UNKNOWN), "avatar": "unbekannt2"}),
    node(1214, "chattypenote", C, UNKNOWN, {"chat_type_id": str(UNKNOWN),
                                            "text": text("st_1214", "Weiß, wo du wohnst.", "Knows where you live.",
                                                         "Sait où tu habites.")}),
    node(1215, "spy", C, UNKNOWN, {"active": "0"}),
    node(1210, "textchange", C, UNKNOWN, {"node_id": "1201",
                                          "text_id": text("st_1210", "Willkommen zu Hause.", "Welcome home.", "Bienvenue chez toi.")}),
    node(1211, "fadetext", C, UNKNOWN, {"next_day": "2", "past_nodes_remove": "0"},
         ("Der nächste Morgen", "The next morning", "Le lendemain matin")),
]
lead_on((1206, 1207), 1208)
chain(u2)

# ================================================================================================
# Chapter 4 (sort 54700, day 2, episode 2): Jonas calls, sends a video, a contact and the inspector's card.
C = 54700
j = [
    # The morning's chapters form one group; when it is through, the inspector's chapter follows.
    node(1400, "dynamicgroup", C, JONAS, {"dynamic_group_type": "start", "next_chapter_id": "16"}),
    msg(1401, C, JONAS, "Bist du wach? Ich muss dich anrufen.", "Are you awake? I need to call you.", "Tu es réveillé·e ? Je dois t’appeler."),
    node(1402, "anruf", C, JONAS, {"kind": "eingehend", "filename": "call_jonas", "avatar_anruf": "avatar_jonas",
                                   "name_anruf": "chattype_2"}),
    node(1403, "bitcoins", C, JONAS, {"amount": "20"}),
    msg(1404, C, JONAS, "Ich habe im Keller gefilmt. Schau dir das an.", "I filmed in the cellar. Look at this.",
        "J’ai filmé dans la cave. Regarde ça."),
    node(1405, "video", C, JONAS, {"filename": "story_cellar", "is_optional": "0"}),
    node(1406, "linkchattype", C, JONAS, {"link_chat_type_id": str(ALBRECHT), "type": "0", "delay_after": "1"}),
    msg(1407, C, JONAS, "Frau Albrecht geht nicht mehr ans Telefon. Hier ist der Kommissar, der den alten Fall kennt.",
        "Mrs Albrecht isn't answering any more. Here's the inspector who knows the old case.",
        "Mme Albrecht ne répond plus. Voici le commissaire qui connaît la vieille affaire."),
    node(1408, "chapteractivate", C, JONAS, {"chapteractivate_id": "16", "show_in_chat": "1", "delay_after": "1"}),
    node(1409, "imagedisplay", C, JONAS, {"active": "1", "filename": "story_map", "filename_preview": "story_map",
                                          "showmarker": "1", "marker_x": "310", "marker_y": "420",
                                          "marker_filename": "story_marker", "marker_rotation": "0"}),
    msg(1410, C, JONAS, "Das ist der Plan vom Keller. Das Kreuz ist die Tür, die es nicht geben dürfte.",
        "That's the plan of the cellar. The cross is the door that shouldn't exist.",
        "C’est le plan de la cave. La croix, c’est la porte qui ne devrait pas exister."),
    node(1411, "decision", C, JONAS, {"text_id": text("st_1411", "Ich gehe nicht da runter.", "I'm not going down there.",
                                                      "Je ne descends pas là-dedans.")}),
    node(1412, "decision", C, JONAS, {"bitcoins": "-10", "text_id": text("st_1412", "Schick mir die alte Akte (10 Münzen).",
                                                                          "Send me the old file (10 coins).",
                                                                          "Envoie-moi le vieux dossier (10 pièces).")}),
]
chain(j[:11])
options(1410, [1411, 1412])
j2 = [
    node(1413, "imagedisplay", C, JONAS, {"active": "0"}),
    node(1416, "note", C, JONAS, {"chat_type_id": str(JONAS),
                                  "text_id": text("st_1416", "Kellertür: nicht auf dem Plan. Klopfen um 3 Uhr.",
                                                  "Cellar door: not on the plan. Knocking at 3 a.m.",
                                                  "Porte de la cave : absente du plan. Coups à 3 h.")}),
    node(1417, "link", C, JONAS, {"chat_type_id": str(JONAS), "link_url": "https://vesper.zembrook.example/akte-1999",
                                  "text_id": text("st_1417", "Zeitungsarchiv: Vermisst in Haus Vesper (1999)",
                                                  "Newspaper archive: Missing in Vesper House (1999)",
                                                  "Archives du journal : Disparu à la maison Vesper (1999)")}),
    node(1418, "media", C, JONAS, {"type": "picture", "chat_type_id": str(JONAS), "filename": "story_map",
                                   "filename_preview": "story_map",
                                   "text_id": text("st_1418", "Kellerplan", "Cellar plan", "Plan de la cave")}),
    node(1430, "media", C, JONAS, {"type": "picture", "chat_type_id": "0", "filename": "story_map",
                                   "filename_preview": "story_map"}),
    node(1431, "media", C, JONAS, {"type": "picture", "chat_type_id": "-1", "filename": "story_map",
                                   "filename_preview": "story_map"}),
    node(1432, "diarynote", C, JONAS, {
        "headline": text("diary_2_head", "Die Tür, die es nicht gibt", "The door that isn't there",
                         "La porte qui n’existe pas"),
        "text": text("diary_2_text",
                     "Jonas hat den Kellerplan geschickt. Die Tür, hinter der es nachts klopft, ist auf keinem Plan "
                     "verzeichnet.",
                     "Jonas sent the cellar plan. The door behind which something knocks at night is on no plan.",
                     "Jonas a envoyé le plan de la cave. La porte derrière laquelle on frappe la nuit ne figure sur "
                     "aucun plan.")}),
    node(1414, "popup", C, JONAS, {}, ("Die Nachricht wurde verschlüsselt zugestellt.", "The message was delivered encrypted.",
                                       "Le message a été délivré chiffré.")),
    msg(1415, C, JONAS, "Ruf den Kommissar an. Seine Nummer steht auf der Karte.", "Call the inspector. His number is on the card.",
        "Appelle le commissaire. Son numéro est sur la carte."),
]
lead_on((1411, 1412), 1413)
chain(j2)

# ================================================================================================
# Chapter 5 (sort 54710, day 2, behind the code 2847): the inspector.
C = 54710
w = [
    node(1500, "bgsound", C, WENDT, {"filename": "bg_track07", "fadein": "3"}),
    node(1508, "themeunlock", C, WENDT, {"themecode": "6660"}),
    node(1509, "payment", C, WENDT, {}),
    msg(1501, C, WENDT, "Wendt hier. Jonas hat mir von Ihnen erzählt. Rufen Sie mich an: 0301 2847.",
        "Wendt here. Jonas told me about you. Call me: 0301 2847.", "Ici Wendt. Jonas m’a parlé de vous. Appelez-moi : 0301 2847."),
    node(1502, "anruf", C, WENDT, {"kind": "ausgehend", "nummer": "03012847", "filename": "call_wendt",
                                   "avatar_anruf": "avatar_wendt", "name_anruf": "chattype_6"}),
    msg(1503, C, WENDT, "Schicken Sie mir eine Sprachnachricht, damit ich Ihre Stimme kenne.",
        "Send me a voice message so I know your voice.", "Envoyez-moi un message vocal, que je connaisse votre voix."),
    node(1504, "audioplayer", C, WENDT, {"side": "right", "filename": "voice_player1", "delay_after": "1"}),
    me(1505, C, WENDT, "Was ist in Wohnung 3B passiert?", "What happened in flat 3B?", "Que s’est-il passé dans l’appartement 3B ?"),
    msg(1506, C, WENDT, "Vor zwanzig Jahren ist dort jemand verschwunden. Man hat ihn nie gefunden. Gehen Sie heute Nacht nicht in den Keller.",
        "Twenty years ago someone disappeared there. He was never found. Don't go into the cellar tonight.",
        "Il y a vingt ans, quelqu’un y a disparu. On ne l’a jamais retrouvé. N’allez pas à la cave cette nuit."),
    node(1507, "stop", C, WENDT, {"text_token": text("st_1507", "Ich bleibe hier.", "I'll stay here.", "Je reste ici.")}),
]
chain(w)

# ================================================================================================
# Chapter 6 (sort 54720, day 2): the unknown number again, and the choice.
C = 54720
e = [
    msg(1701, C, UNKNOWN, "Der Kommissar kann dir nicht helfen.", "The inspector can't help you.", "Le commissaire ne peut pas t’aider."),
    node(1702, "condition", C, UNKNOWN, {"variable_id": str(TRUST), "condition_type": "gt", "condition_value": "1"}),
    node(1703, "condition", C, UNKNOWN, {"variable_id": str(TRUST), "condition_type": "lt", "condition_value": "2"}),
]
chain(e[:1])
payload(1701)["children"] = [1702, 1703]
trusted = msg(1704, C, UNKNOWN, "Du hast mir zugehört. Deshalb zeige ich dir die Wahrheit.",
              "You listened to me. That's why I'll show you the truth.", "Tu m’as écouté. C’est pour ça que je te montre la vérité.")
doubted = msg(1705, C, UNKNOWN, "Du glaubst mir nicht. Das wirst du bereuen.", "You don't believe me. You will regret that.",
              "Tu ne me crois pas. Tu le regretteras.")
payload(1702)["children"] = [trusted]
payload(1703)["children"] = [doubted]
ask = node(1706, "codeinput", C, UNKNOWN, {"inputtype": "decisionfield", "variable_id": "11"},
           ("Was liegt im Keller?", "What is in the cellar?", "Qu’y a-t-il dans la cave ?"))
lead_on((trusted, doubted), ask)
final = msg(1707, C, UNKNOWN, "Komm runter. Oder ruf deine Freundin. Oder vergiss alles, was heute passiert ist.",
            "Come downstairs. Or call your friend. Or forget everything that happened today.",
            "Descends. Ou appelle ton amie. Ou oublie tout ce qui s’est passé aujourd’hui.")
defence = node(1714, "abwehrscreen", C, UNKNOWN, {"filename": "story_face", "countdown": "8"})
chain([ask, defence, final])
node(1708, "decision", C, UNKNOWN, {"text_id": text("st_1708", "Ich rufe Mara an.", "I'm calling Mara.", "J’appelle Mara.")},
     children=[1711])
node(1709, "decision", C, UNKNOWN, {"text_id": text("st_1709", "Ich gehe in den Keller.", "I'm going into the cellar.",
                                                    "Je descends à la cave.")}, children=[1712])
node(1710, "decision", C, UNKNOWN, {"text_id": text("st_1710", "Ich will alles vergessen.", "I want to forget everything.",
                                                    "Je veux tout oublier.")}, children=[1713])
options(final, [1708, 1709, 1710])
node(1711, "chapterend", C, UNKNOWN, {"next_chapter_id": "22"})
node(1712, "chapterend", C, UNKNOWN, {"next_chapter_id": "23"})
# The forgetting rewinds the story to the morning of the second day.
node(1713, "chapterend", C, UNKNOWN, {"next_chapter_id": "15", "resetprogress": "1"})

# ================================================================================================
# Chapter 7 (sort 54800): ending A, the police come.
C = 54800
a = [
    msg(1801, C, MARA, "%username%?! Ich habe die Polizei gerufen, sie sind unterwegs.", "%username%?! I called the police, they're on their way.",
        "%username% ?! J’ai appelé la police, ils arrivent."),
    msg(1802, C, MARA, "Bleib in deiner Wohnung. Mach niemandem auf.", "Stay in your flat. Don't open the door to anyone.",
        "Reste dans ton appartement. N’ouvre à personne."),
    node(1803, "textstatus", C, MARA, {},
         ("Die Polizei hat den Keller geöffnet.", "The police opened the cellar.", "La police a ouvert la cave.")),
    msg(1804, C, MARA, "Sie haben Frau Albrecht gefunden. Sie lebt. Es ist vorbei.", "They found Mrs Albrecht. She's alive. It's over.",
        "Ils ont retrouvé Mme Albrecht. Elle est vivante. C’est fini."),
]
chain(a)

# ================================================================================================
# Chapter 8 (sort 54900): ending B, the cellar.
C = 54900
b = [
    node(1901, "textstatus", C, HOUSE, {"chat_type_id": str(UNKNOWN), "status_type": "addgroupmember"},
         ("Unbekannte Nummer ist beigetreten", "Unknown number joined", "Numéro inconnu a rejoint le groupe")),
    msg(1902, C, HOUSE, "Die Tür ist offen, %username%.", "The door is open, %username%.", "La porte est ouverte, %username%.",
        chat_type_id=str(UNKNOWN)),
    node(1903, "filtereffect", C, HOUSE, {"effect": "line", "effect_duration": "1"}),
    msg(1904, C, HOUSE, "Jetzt wohnst du wirklich hier.", "Now you truly live here.", "Maintenant, tu habites vraiment ici.",
        chat_type_id=str(UNKNOWN)),
]
chain(b)


# ================================================================================================
# Galleries: Jonas's photos of the house. Two are in his gallery from the start; he adds the
# other two in chapter 4, after the cellar video and after he has been back down to the door.
# The pictures ship with the game (tools/media/make_gallery_pictures.sh renders them), so their
# rows say "loaded" and nothing is downloaded for them.
GALLERY_GROUPS = {JONAS: 1}
GALLERY_COLUMNS = ["id", "gallery_group_id", "gallery_id", "lang", "title", "description", "filepath", "filename",
                   "filetype", "filesize", "filename_preview", "status", "status_preview", "loadtries",
                   "loadtries_preview", "is_available", "is_available_default", "is_unlocked", "is_unlocked_default",
                   "sort"]


def galleries():
    """The gallery rows, their texts, and the two "gallery" nodes that hand out the locked photos."""
    pictures = [
        # gallery_id, file, from the start, title (de, en, fr), description (de, en, fr)
        (101, "gallery_jonas_hof", True, ("Hinterhof", "Back yard", "Arrière-cour"),
         ("Der Hof hinter Haus Vesper, am Abend meines Einzugs. In 3B brannte Licht, obwohl die Wohnung leer stand.",
          "The yard behind Vesper House, the evening I moved in. There was a light on in 3B, though the flat stood empty.",
          "La cour derrière la maison Vesper, le soir de mon emménagement. Il y avait de la lumière au 3B, alors que l’appartement était vide.")),
        (102, "gallery_jonas_briefkaesten", True, ("Briefkästen", "Letterboxes", "Boîtes aux lettres"),
         ("Unter dem Klebeband an 3B steht noch ein alter Name: E. Vesper.",
          "Under the tape on 3B there is still an old name: E. Vesper.",
          "Sous le ruban adhésif du 3B, on lit encore un vieux nom : E. Vesper.")),
        (103, "gallery_jonas_kellergang", False, ("Kellergang", "Cellar corridor", "Couloir de la cave"),
         ("Der Gang im Keller. Die Glühbirne flackert, sobald man weiter als bis zum dritten Abteil geht.",
          "The corridor in the cellar. The bulb flickers as soon as you go past the third compartment.",
          "Le couloir de la cave. L’ampoule vacille dès qu’on dépasse le troisième box.")),
        (104, "gallery_jonas_tuer", False, ("Die Tür", "The door", "La porte"),
         ("Die Tür, die auf keinem Plan steht. Die Kratzer sind neu. Sie kommen von innen.",
          "The door that is on no plan. The scratches are new. They come from the inside.",
          "La porte qui ne figure sur aucun plan. Les griffures sont récentes. Elles viennent de l’intérieur.")),
    ]
    rows = []
    shown = 0
    for i, (gid, name, at_start, title, description) in enumerate(pictures, start=1):
        size = os.path.getsize(os.path.join(ROOT, "assets", "picture", name + ".jpg"))
        shown += at_start
        rows.append([i, GALLERY_GROUPS[JONAS], gid, "default", text("gallery_%d_title" % gid, *title),
                     text("gallery_%d_desc" % gid, *description), "/picture/", name + ".jpg", "picture", size,
                     name + "_prev.jpg", "loaded", "loaded", 0, 0, int(at_start), int(at_start), 1, 1,
                     shown if at_start else 0])

    def insert_after(nid, new):
        """Puts the new nodes, one after the other, between a node and what followed it."""
        before = payload(nid)
        payload(new[-1])["children"] = before["children"]
        before["children"] = [new[0]]
        chain(new)

    C = 54700
    insert_after(1405, [
        msg(1461, C, JONAS, "Fotos habe ich auch gemacht. Ich lege sie in meine Galerie, schau sie dir an.",
            "I took photos as well. I'm putting them in my gallery, have a look.",
            "J’ai aussi pris des photos. Je les mets dans ma galerie, jette un œil."),
        node(1462, "gallery", C, JONAS, {"gallery_id": "103"}),
    ])
    insert_after(1413, [
        msg(1463, C, JONAS, "Ich war eben noch mal unten, an der Tür. Das Foto ist in meiner Galerie. Sieh dir die Kratzer an.",
            "I just went down again, to the door. The photo is in my gallery. Look at the scratches.",
            "Je viens de redescendre, jusqu’à la porte. La photo est dans ma galerie. Regarde les griffures."),
        node(1464, "gallery", C, JONAS, {"gallery_id": "104"}),
    ])
    return rows


def write(name, header, rows):
    # The import format knows no quoting: a value may hold neither ";" nor a line break.
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        for r in [header] + rows:
            values = [str(v) for v in r]
            for v in values:
                if ";" in v or "\n" in v:
                    sys.exit("%s: a value holds ';' or a line break: %s" % (name, v))
            f.write(";".join(values) + "\n")


# ================================================================================================
# The media of the second day are downloads: a game with a server fetches them from its file
# store (laid out as the server serves them, under tests/e2e/filestore/ for the fake server of the
# tests). The game ships the same files as well, so that it plays whole without a server; the
# media scripts write both. Sizes are read from the file store, so a re-rendered file keeps its
# row right.
FILESTORE = os.path.join(ROOT, "tests", "e2e", "filestore", "backgroundloads")
DOWNLOADS = [
    # day, filetype, file name, languages with a version of their own (none: one for all)
    (2, "video", "story_cellar.mp4", None),
    (2, "sound", "voice_player1.mp3", ("de", "en", "fr")),
]


def backgroundloads():
    columns = ["id", "day", "sort", "filetype", "filename", "filesize", "status", "translated", "init", "lang",
               "loadtries", "gender", "languages"]
    rows = []
    for day, filetype, name, langs in DOWNLOADS:
        for lang in langs or ("default",):
            path = os.path.join(FILESTORE, filetype, lang, "ep%d" % day, name)
            if not os.path.isfile(path):
                sys.exit("backgroundloads: %s is not in the file store" % path)
            rows.append([len(rows) + 1, day, 0, filetype, name, os.path.getsize(path), "notloaded",
                         1 if langs else 0, 1, lang, 0, "default", ""])
    write("backgroundloads.csv", columns, rows)


def main():
    text("story_window", "Fenster", "Window", "Fenêtre")
    text("story_map", "Kellerplan", "Cellar plan", "Plan de la cave")
    gallery_rows = galleries()
    by_id = {n["id"]: n for n in nodes}
    for n in nodes:  # every child must be a node of the story
        for c in n["payload"]["children"]:
            if c not in by_id:
                sys.exit("node %d: child %d names no node" % (n["id"], c))
    first = by_id[26644]
    first["payload"].update({"text_id": "26644", "chat_type_id": "0", "is_chapterstart": 1, "is_start": 1})
    # Every chapter's first node starts it.
    starts = {}
    for n in nodes:
        starts.setdefault(n["chapter"], n["id"])
    for chapter, nid in starts.items():
        by_id[nid]["payload"]["is_chapterstart"] = 1

    write("nodes.csv", ["id", "chapter_id", "day", "chat_type_id", "payload", "sort", "type", "type_default", "status",
                        "date_start"],
          [[n["id"], n["chapter"], DAY_OF[n["chapter"]], n["chat"], json.dumps(n["payload"], ensure_ascii=False,
                                                                               separators=(",", ":")),
            0, n["type"], n["type"], n["status"], "-1"] for n in nodes])

    columns = ["id", "sort", "chapter_id", "day", "start", "activationcode", "activationcode_active", "is_active",
               "is_active_default", "chat_kind_id", "chat_type_id", "individuelles_angebot", "chapter_group_id",
               "time_start", "online_status"]
    rows = []
    for i, (sort, cid, day, chat, extra) in enumerate(CHAPTERS, start=1):
        r = {"id": i, "sort": sort, "chapter_id": cid, "day": day, "start": "false", "activationcode": "",
             "activationcode_active": 0, "is_active": 0, "is_active_default": 0, "chat_kind_id": 0,
             "chat_type_id": chat, "individuelles_angebot": 0, "chapter_group_id": 0, "time_start": "",
             # The chapter's contact is online while it plays: the chat's header reads "Online"
             # while they write, until a delay node takes them offline.
             "online_status": 1}
        r.update(extra)
        rows.append([r[c] for c in columns])
    write("chapters.csv", columns, rows)

    ct_cols = ["id", "sort", "name", "avatar", "avatar_default", "beobachtung_type", "active", "active_default",
               "is_available", "chatlist_show", "online_status", "online_status_default", "online_status_list",
               "online_status_list_default", "relationship", "relationship_default", "is_groupchat", "is_beobachtung",
               "securechat", "show_immediately", "gallery_group_id", "groupchat_title"]
    rows = []
    for cid, key, avatar, sort, group, immediately, names in CHAT_TYPES:
        first_chat = cid == MARA
        rows.append([cid, sort, key, avatar, avatar, "default", int(first_chat), int(first_chat), int(first_chat), 1,
                     1, 1, int(first_chat), int(first_chat), 50, 50, group, 0, 0, immediately,
                     GALLERY_GROUPS.get(cid, 0), ""])
        if names:
            text(key, *names)
    write("chat_types.csv", ct_cols, rows)

    write("galleries.csv", GALLERY_COLUMNS, gallery_rows)

    write("variables.csv", ["id", "type", "name", "value", "value_default", "keep_on_restart"],
          [[i, t, n, d, d, 0] for i, t, n, d in VARIABLES])

    seen = set()
    out = []
    for key, de, en, fr in texts:
        if key in seen:
            sys.exit("text %s twice" % key)
        seen.add(key)
        for lang, t in (("de", de), ("en", en), ("fr", fr)):
            out.append([key, lang, t, ""])
    write("texts.story.csv", ["identifier", "language", "text", "gender"], out)
    backgroundloads()
    print("story: %d chapters, %d nodes, %d texts" % (len(CHAPTERS), len(nodes), len(texts)))


if __name__ == "__main__":
    main()
