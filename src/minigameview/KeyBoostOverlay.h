/*
 * Fills the shared BoostOverlay with the key boost's texts, icon and identifiers, and adds only
 * its own display name.
 */
#pragma once
// The sheet of key boost packs.
#include "minigameview/BoostOverlay.h"

class KeyBoostOverlay : public BoostOverlay {
public:
    KeyBoostOverlay()
        : BoostOverlay({QStringLiteral("Key-Boosts hinzufügen"), QStringLiteral("boost_key"),
                        QStringLiteral("x Key-Boosts"), QStringLiteral("ico-key"), QStringLiteral("key")}) {
        setName(QStringLiteral("KeyBoostOverlay"));
    }
};
