#pragma once
// The sheet of block boost packs.
#include "minigameview/BoostOverlay.h"

class BlockBoostOverlay : public BoostOverlay {
public:
    BlockBoostOverlay()
        : BoostOverlay({QStringLiteral("Block-Boosts hinzufügen"), QStringLiteral("boost_block"),
                        QStringLiteral("x Block-Boosts"), QStringLiteral("ico-block"),
                        QStringLiteral("block")}) {
        setName(QStringLiteral("BlockBoostOverlay"));
    }
};
