/*
 * Pairs a block colour with its pictures, from a fixed table that runs parallel to
 * AVAILABLE_COLORS. The factories use one index for both tables and do not check it, so a caller
 * must pass 0 to 4; paletteIndex gives such an index for a palette colour. Texture pointers refer
 * to string literals, so a kind can be copied freely and nothing has to free them.
 */
#include "board/BlockKind.h"

namespace {

struct PaletteRow {
    const char* texture;
    const char* texture_selected;
    const char* texture_bonus;
    const char* texture_bonus_selected;
    const char* texture_goal;
};

// Row i belongs to AVAILABLE_COLORS[i], so both must be reordered together: row 2 holds the red
// pictures for 0xCB6568.
constexpr PaletteRow PALETTE[BlockKind::PALETTE_SIZE] = {
    {"minigame_form_blue", "minigame_form_blue-light", "minigame_form_blue2", "minigame_form_blue2-light",
     "minigame_circle-blue"},
    {"minigame_form_green", "minigame_form_green-light", "minigame_form_green2", "minigame_form_green2-light",
     "minigame_circle-green"},
    {"minigame_form_red", "minigame_form_red-light", "minigame_form_red2", "minigame_form_red2-light",
     "minigame_circle-red"},
    {"minigame_form_yellow", "minigame_form_yellow-light", "minigame_form_yellow2",
     "minigame_form_yellow2-light", "minigame_circle-gelb"},
    {"minigame_form_violett", "minigame_form_violett-light", "minigame_form_violett2",
     "minigame_form_violett2-light", "minigame_circle-violett"},
};

} // namespace

const char* BlockKind::kind() const {
    switch (type) {
    case Type::Block:
        return "block";
    case Type::Bonus:
        return "chargeblock";
    case Type::Wildcard:
        break;
    }
    return "wildcard";
}

int BlockKind::paletteIndex(std::uint32_t color) {
    for (int i = 0; i < PALETTE_SIZE; ++i)
        if (AVAILABLE_COLORS[i] == color) return i;
    return -1;
}

BlockKind BlockKind::plain(int index) {
    return {AVAILABLE_COLORS[index], Type::Block, PALETTE[index].texture, PALETTE[index].texture_selected};
}

BlockKind BlockKind::bonus(int index) {
    return {AVAILABLE_COLORS[index], Type::Bonus, PALETTE[index].texture_bonus,
            PALETTE[index].texture_bonus_selected};
}

BlockKind BlockKind::wildcard() {
    return {WILDCARD_COLOR, Type::Wildcard, "minigame_wildcard", "minigame_wildcard_selected"};
}

const char* BlockKind::goalTexture(std::uint32_t color) {
    const int index = paletteIndex(color);
    // The test keeps -1 from being used as a row number; white, 0xFFFFFF, takes this way to the
    // wildcard picture.
    return index < 0 ? "minigame_wildcard" : PALETTE[index].texture_goal;
}
