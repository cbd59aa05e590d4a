#pragma once
// Every texture name the code asks the asset store for. A test loads the baked assets and checks
// each one, so a screen never shows a hole: add a name here in the same change that starts
// asking for it.
#include <QStringList>

inline const QStringList kRequiredTextures = {
    // Backgrounds and the loading screen (graphics/content).
    "bg_loading",
    "bg_chat",
    "logo_vesperine",
    // The ui atlas: grounds stretched and tinted over the stage.
    "trans",
    "trans_white",
    // Language choice.
    "flag_de",
    "flag_en",
    "flag_fr",
    "flag_choice_de",
    "flag_choice_en",
    "flag_choice_fr",
    "flag_choice_marked",
    "flag_choice_btn_ok",
    // Header and bottom menu.
    "btn_back",
    "btn_close",
    "icon_chat",
    "icon_contacts",
    "icon_apps",
    "icon_profile",
    // Chat, popups and buttons (nine-slices), loading bar, avatars.
    "bubble_in",
    "bubble_out",
    "popup_bg",
    "button_green",
    "button_red",
    "loading_bar_bg",
    "loading_bar_fill",
    "avatar_placeholder",
    // The loading atlas: first frames of the start-up animation and of the three spinners.
    "preloading_00",
    "spinner_white_00",
    "spinner_black_00",
    "spinner_blue_00",
    // Popups, toast, banners and the tutorial highlight (the popups atlas).
    "popup_bottom_info",
    "popup_bottom",
    "scrollbar",
    "streifen",
    "toastbg",
    "toast_shadow",
    "avatar_example",
    "bg_clear",
    "nottificationwait_bg",
    "tut_icon",
    "popup_orientation_bg",
    "popup_orientation_m",
    "popup_orientation_f",
    "popup_orientation_none",
    // Page frame: header, tab bar, bottom menu, contact rows, app tiles, profile toggles (the
    // frame atlas) and the home screen's background.
    "backbtn",
    "contact_add_button",
    "icon_hoerer",
    "header_bg",
    "btn_line",
    "badge_white",
    "badge_bg",
    "bottom_bg",
    "menu_chat_icon",
    "icon_tick",
    "line_white",
    "apps_btn_border",
    "note_applogo",
    "profil_applogo",
    "themes_applogo",
    "userprofile_profil-on",
    "userprofile_profil-off",
    "userprofile_textspeed1",
    "userprofile_textspeed2",
    "userprofile_textspeed3",
    "userprofile_bg-bright",
    "userprofile_bg-dark",
    "bg_chat2",
};
