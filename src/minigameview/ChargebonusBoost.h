#pragma once
// The boost button of the "chargebonus" boost.
#include "minigameview/Boost.h"

class ChargebonusBoost : public Boost {
public:
    ChargebonusBoost()
        : Boost(QStringLiteral("chargebonus"), QStringLiteral("minigame_boost4"),
                QStringLiteral("Charge-Bonus. Lade Bonus auf und löse ihn direkt aus.")) {}
};
