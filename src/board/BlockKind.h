#pragma once
// What a coloured block shows: its colour and textures. The palette holds the five block colours
// in the order that layout colour tokens index, and the white wildcard. Every block of one colour
// and type shares one kind.
#include <array>
#include <cstdint>

struct BlockKind {
    enum class Type : std::uint8_t { Block, Bonus, Wildcard };

    static constexpr int PALETTE_SIZE = 5;
    // Blue, green, red, yellow, violet: the palette order of "color-0" to "color-4".
    static constexpr std::array<std::uint32_t, PALETTE_SIZE> AVAILABLE_COLORS = {0x437DC0, 0x46C17D, 0xCB6568,
                                                                                 0xCBBC65, 0xC146A8};
    static constexpr std::uint32_t WILDCARD_COLOR = 0xFFFFFF;

    std::uint32_t color = 0;
    Type type = Type::Block;
    const char* texture = "";
    const char* texture_selected = "";

    // "block", "chargeblock" (a bonus block) or "wildcard".
    const char* kind() const;

    // The palette index of a block colour, -1 for any other colour.
    static int paletteIndex(std::uint32_t color);
    // The plain or bonus kind of a palette colour (index 0 to 4), and the wildcard.
    static BlockKind plain(int index);
    static BlockKind bonus(int index);
    static BlockKind wildcard();
    // The goal picture of a palette colour ("minigame_circle-blue" ...), the wildcard's otherwise.
    static const char* goalTexture(std::uint32_t color);
};
