#pragma once
// The boost button of the "shot" boost.
#include "minigameview/Boost.h"

class ShotBoost : public Boost {
public:
    ShotBoost()
        : Boost(QStringLiteral("shot"), QStringLiteral("minigame_boost1"),
                QStringLiteral("Shot. Entferne Zeile und Spalte eines Blocks deiner Wahl. Nochmal auf Boost "
                               "klicken zum Abbrechen.")) {}
};
