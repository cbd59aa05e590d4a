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
};
