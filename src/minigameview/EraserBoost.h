#pragma once
// The boost button of the "eraser" boost.
#include "minigameview/Boost.h"

class EraserBoost : public Boost {
public:
    EraserBoost()
        : Boost(QStringLiteral("eraser"), QStringLiteral("minigame_boost2"),
                QStringLiteral(
                    "Eraser. Entferne einen Block deiner Wahl. Nochmal auf Boost klicken zum Abbrechen.")) {}
};
