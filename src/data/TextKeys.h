#pragma once
// Every text key the interface looks up by name. A key without a row shows on screen as the key
// itself, so the shipped database must hold each one in every language; the texts test checks
// this list against the built database and the call sites in the code against this list.
// Add a key here in the same change that first asks for it.
#include <QStringList>

inline const QStringList kRequiredTextKeys = {
    // Popup buttons and shared words
    QStringLiteral("Ok"),
    QStringLiteral("Ja"),
    QStringLiteral("Nein"),
    QStringLiteral("Abbrechen"),
    QStringLiteral("schließen"),
    QStringLiteral("Unbekannt"),
    QStringLiteral("1 neu"),

    // Container page, sub-header and bottom menu
    QStringLiteral("Chat"),
    QStringLiteral("Apps"),
    QStringLiteral("Medien"),
    QStringLiteral("Profil"),
    QStringLiteral("Spiel"),
    QStringLiteral("Einstellungen"),
    QStringLiteral("CHATS"),
    QStringLiteral("APPS"),
    QStringLiteral("PROFIL"),
    QStringLiteral("header_subtitle_chat"),
    QStringLiteral("header_subtitle_apps"),
    QStringLiteral("header_subtitle_media"),
    QStringLiteral("new_message_popup"),

    // Chat headers and the contact list
    QStringLiteral("Online"),
    QStringLiteral("Offline"),
    QStringLiteral("Beobachtungsmodus"),
    QStringLiteral("groupmembers_header"),
    QStringLiteral("new_contact_added"),
    QStringLiteral("securechat_desc"),
    QStringLiteral("writing"),
    QStringLiteral("waiting"),

    // Toasts and previews of received messages
    QStringLiteral("Neue Nachricht erhalten"),
    QStringLiteral("Du hast ein Bild erhalten"),
    QStringLiteral("Du hast ein Video erhalten"),
    QStringLiteral("Du hast eine Datei erhalten"),
    QStringLiteral("link_unlock_toast_desc"),
    QStringLiteral("note_unlock_toast_desc"),

    // Connection, loading and savegame
    QStringLiteral("con_error_1571"),
    QStringLiteral("connection_needed"),
    QStringLiteral("restart_desc_popup"),
    QStringLiteral("foregroundload_request"),
    QStringLiteral("wird geladen"),
    QStringLiteral("savegame_generate_success"),
    QStringLiteral("bgload_text_1"),
    QStringLiteral("bgload_text_2"),
    QStringLiteral("bgload_text_3"),
    QStringLiteral("bgload_text_4"),
    QStringLiteral("bgload_text_5"),
    QStringLiteral("bgload_text_6"),
    QStringLiteral("bgload_text_7"),
    QStringLiteral("bgload_text_8"),
    QStringLiteral("bgload_text_9"),
    QStringLiteral("bgload_text_10"),
    QStringLiteral("bgload_text_11"),

    // Orientation popup and the wait banner
    QStringLiteral("popuporientation_desc"),
    QStringLiteral("popuporientation_male"),
    QStringLiteral("popuporientation_female"),
    QStringLiteral("popuporientation_none"),
    QStringLiteral("star_collecttocontinue"),
    QStringLiteral("stars_collecttocontinue"),
    QStringLiteral("pct_collecttocontinue"),

    // Minigame rewards
    QStringLiteral("minigame_videohint"),
    QStringLiteral("win_doublerewards_new_popup"),

    // Apps screen tiles
    QStringLiteral("Notizen"),
    QStringLiteral("Erfahre alles über den bisherigen Spielverlauf!"),
    QStringLiteral("userprofile_listtitle"),
    QStringLiteral("userprofile_listdesc"),
    QStringLiteral("themeapp_title"),
    QStringLiteral("themeapp_desc"),
    QStringLiteral("jetzt ansehen"),

    // User profile settings block
    QStringLiteral("userprofile_einstellungen"),
    QStringLiteral("userprofile_soundeffekte"),
    QStringLiteral("userprofile_music"),
    QStringLiteral("userprofile_colorblind"),
    QStringLiteral("userprofile_push"),
    QStringLiteral("userprofile_textspeed"),
    QStringLiteral("userprofile_answerstyle"),

    // Gender and name choice
    QStringLiteral("Erstelle dein Profil"),
    QStringLiteral("genderchoice_desc"),
    QStringLiteral("genderchoice_male_desc"),
    QStringLiteral("genderchoice_female_desc"),
    QStringLiteral("weiter"),
    QStringLiteral("Dein Vorname"),
    QStringLiteral("usernamechoice_desc"),
    QStringLiteral("fertig"),
    QStringLiteral("Benutzername eingeben"),
    QStringLiteral("Benutzername nicht verfügbar"),

    // Episode intro pages
    QStringLiteral("start"),
    QStringLiteral("Episode 1"),
    QStringLiteral("Episode 2"),
    QStringLiteral("Episode 3"),
    QStringLiteral("Episode 4"),
    QStringLiteral("Episode 5"),
    QStringLiteral("Episode 6"),
    QStringLiteral("episodeinfo_desc"),
    QStringLiteral("episodeinfo2_desc"),
    QStringLiteral("episodeinfo3_desc"),
    QStringLiteral("episodeinfo4_desc"),
    QStringLiteral("episodeinfo5_desc"),
    QStringLiteral("episodeinfo6_desc"),

    // Savegame popups and end pages
    QStringLiteral("savegame_desc"),
    QStringLiteral("savegame_enter_desc"),
    QStringLiteral("Code eingeben"),
    QStringLiteral("Spielstand übertragen"),
    QStringLiteral("Code einlösen"),
    QStringLiteral("Spielstand konnte nicht gefunden werden"),
    QStringLiteral("savegame_invalid"),
    QStringLiteral("Ende Episode 1"),
    QStringLiteral("episodeend_desc"),
    QStringLiteral("fb_url"),
    QStringLiteral("insta_url"),
    // The decision panel's prompt.
    QStringLiteral("Schreibe eine Nachricht..."),
    QStringLiteral("Liveübertragung"),
    // Contact details and their sections
    QStringLiteral("Galerie"),
    QStringLiteral("Links"),
    QStringLiteral("Teilnehmer"),
    QStringLiteral("Teilnehmer2"),
    QStringLiteral("du"),
    QStringLiteral("Keine Medien-Einträge gefunden"),
    QStringLiteral("Keine Galerie-Einträge gefunden"),
    QStringLiteral("Keine Links gefunden"),
    QStringLiteral("Keine Notizen gefunden"),
    QStringLiteral("relationship"),
    QStringLiteral("relationship_neutral"),
    QStringLiteral("tut_like_desc"),
    // Calls, the dial page, the code pads and the defence screen
    QStringLiteral("Mobil"),
    QStringLiteral("Erinnerung"),
    QStringLiteral("Stumm"),
    QStringLiteral("Ablehnen"),
    QStringLiteral("Annehmen"),
    QStringLiteral("Auflegen"),
    QStringLiteral("Videoanruf..."),
    QStringLiteral("Anruf..."),
    QStringLiteral("Anruf beendet"),
    QStringLiteral("contact_call"),
    QStringLiteral("enternumber"),
    QStringLiteral("phonenumber_notfound"),
    QStringLiteral("first_call_tut"),
    QStringLiteral("contact_add"),
    QStringLiteral("enterid_title"),
    QStringLiteral("enterid"),
    QStringLiteral("code_notfound"),
    QStringLiteral("code_success_contact"),
    QStringLiteral("code_alreadyadded"),
    QStringLiteral("abwehren"),
    // Player-side chat entries
    QStringLiteral("Nachricht entfernt"),
    QStringLiteral("verbessert"),
    QStringLiteral("verschlechtert"),
    QStringLiteral("Kontakt weitergeleitet"),
    QStringLiteral("Chatverlauf weitergeleitet"),
    // Chat entries of the contact side
    QStringLiteral("Neue Nachricht"),
    QStringLiteral("Du"),
    // The chat page.
    QStringLiteral("securechat_desc_2lines"),
    QStringLiteral("show_past_video"),
    // The loading view's error panels (read from the shipped database)
    QStringLiteral("loading_error_update"),
    QStringLiteral("loading_error_skip"),
    QStringLiteral("loading_error_storage"),
    QStringLiteral("loading_error_damaged"),
    QStringLiteral("loading_error_gamefiles"),
    // Downloads: the connection state and a full or unwritable storage
    QStringLiteral("Verbindungsfehler"),
    QStringLiteral("bgload_storage_full"),
    QStringLiteral("bgload_write_error"),

    // The economy: the missing-currency question, the currency overlay's video, the adverts'
    // refusals and the heart packs
    QStringLiteral("duze_notenough"),
    QStringLiteral("duze_missing"),
    QStringLiteral("ad_duze"),
    QStringLiteral("ad_duze_plural"),
    QStringLiteral("ad_duze_limitreached"),
    QStringLiteral("ad_duze_limit"),
    QStringLiteral("ads_error_novideo"),
    QStringLiteral("ads_error_notloaded"),
    QStringLiteral("x Herz"),
    QStringLiteral("x Herzen"),
    // Adverts: why no video plays, and the tracking pre-prompt
    QStringLiteral("ads_novideo"),
    QStringLiteral("ads_loading"),
    QStringLiteral("ads_nextvideo_unavailable"),
    QStringLiteral("popup.ad.headline"),
    QStringLiteral("popup.ad.text.1"),
    QStringLiteral("popup.ad.text.2"),
    QStringLiteral("popup.ad.reason.1"),
    QStringLiteral("popup.ad.reason.2"),
    QStringLiteral("popup.ad.reason.3"),
    QStringLiteral("popup.ad.reason.4"),
    QStringLiteral("popup.ad.btntext"),
};
