#pragma once
// The sheet of bomb boost packs.
#include "minigameview/BoostOverlay.h"

class BombBoostOverlay : public BoostOverlay {
public:
    BombBoostOverlay()
        : BoostOverlay({QStringLiteral("Bomb-Boosts hinzufügen"), QStringLiteral("boost_bomb"),
                        QStringLiteral("x Bomb-Boosts"), QStringLiteral("ico-bomb"),
                        QStringLiteral("bomb")}) {
        setName(QStringLiteral("BombBoostOverlay"));
    }
};
