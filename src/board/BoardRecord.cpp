/*
 * Maps a record to the texts that stand for it: the name of its kind, and the picture of its
 * overlay. The picture depends on the kind and, for ice, crosses, locks, obstacles and bombs, also
 * on the payload, so it has to be asked for again after the payload changes.
 */
#include "board/BoardRecord.h"

const char* BoardRecord::kindName(RecordKind kind) {
    switch (kind) {
    case RecordKind::Default:
        return "default";
    case RecordKind::Ice:
        return "ice";
    case RecordKind::Cross:
        return "cross";
    case RecordKind::Lock:
        return "lock";
    case RecordKind::Obstacle:
        return "obstacle";
    case RecordKind::PortalEntry:
        return "portal_entry";
    case RecordKind::PortalExit:
        return "portal_exit";
    case RecordKind::Chain:
        return "chain";
    case RecordKind::Anker:
        return "anker";
    case RecordKind::Water:
        return "water";
    case RecordKind::Fire:
        return "fire";
    case RecordKind::Colorshift:
        return "colorshift";
    case RecordKind::Bomb:
        break;
    }
    return "bomb";
}

const char* BoardRecord::overlayTexture() const {
    // Ice counts down while bombs count up: layer 1 shows "minigame_glas4" and layer 4
    // "minigame_glas1", but bomb stage 1 shows "minigame_admin1".
    static const char* const ICE[] = {"minigame_glas4", "minigame_glas3", "minigame_glas2", "minigame_glas1"};
    static const char* const BOMB[] = {"minigame_admin1", "minigame_admin2", "minigame_admin3",
                                       "minigame_admin4"};
    // A payload of 0 is treated as 1; otherwise the table index below would be -1.
    const int layer = payload < 1 ? 1 : payload;
    switch (kind) {
    case RecordKind::Ice:
        // Higher layers share the last picture: layer 7 is cut to 4 and reads index 3.
        return ICE[(layer > 4 ? 4 : layer) - 1];
    case RecordKind::Cross:
        return layer == 1 ? "minigame_crossed_1" : "minigame_crossed_2";
    case RecordKind::Lock:
        return layer == 1 ? "minigame_benachbart1" : "minigame_benachbart2";
    case RecordKind::Obstacle:
        // Numbered the other way round from crosses and locks: the last layer shows picture 2.
        return layer == 1 ? "minigame_fels2" : "minigame_fels1";
    case RecordKind::PortalEntry:
        return "block_portalentry";
    case RecordKind::PortalExit:
        return "block_portalexit";
    case RecordKind::Chain:
        return "minigame_fels_riss";
    case RecordKind::Anker:
        return "block_anker";
    case RecordKind::Water:
        return "block_water";
    case RecordKind::Fire:
        return "block_fire";
    case RecordKind::Colorshift:
        return "minigame_farbwechselbg";
    case RecordKind::Bomb:
        return BOMB[(layer > 4 ? 4 : layer) - 1];
    case RecordKind::Default:
        break;
    }
    return "";
}
