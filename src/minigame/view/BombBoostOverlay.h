#pragma once
// The sheet of bomb boost packs.
#include "minigame/view/BoostOverlay.h"

class BombBoostOverlay : public BoostOverlay {
public:
    BombBoostOverlay()
        : BoostOverlay({QStringLiteral("Bomb-Boosts hinzufügen"), QStringLiteral("boost_bomb"),
                        QStringLiteral("x Bomb-Boosts"), QStringLiteral("ico-bomb"),
                        QStringLiteral("bomb")}) {
        setName(QStringLiteral("BombBoostOverlay"));
    }
};
