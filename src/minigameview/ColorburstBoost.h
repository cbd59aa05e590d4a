#pragma once
// The boost button of the "colorburst" boost.
#include "minigameview/Boost.h"

class ColorburstBoost : public Boost {
public:
    ColorburstBoost()
        : Boost(QStringLiteral("colorburst"), QStringLiteral("minigame_boost3"),
                QStringLiteral(
                    "Color-Burst. Entferne Farbe deiner Wahl. Nochmal auf Boost klicken zum Abbrechen.")) {}
};
