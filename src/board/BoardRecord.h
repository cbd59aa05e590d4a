#pragma once
// One thing on the board: a block, an overlay, a portal, water, fire, a colour shift or a bomb.
// Records live in the board's one list and are only appended, so an index names the same record
// for the whole play. A record is live while it has a view id; a record whose thing left the
// board keeps its place in the list with id 0 and counts as absent everywhere.
#include <cstdint>
#include <limits>

enum class RecordKind : std::uint8_t {
    // The kinds that travel with the block of their cell, first, so the board can move their
    // counts together.
    Default, // a coloured block or a wildcard
    Lock,
    Colorshift,
    Anker,
    Fire,
    // The kinds that stay on their cell.
    Ice,
    Cross,
    Obstacle,
    PortalEntry,
    PortalExit,
    Chain, // a chain rock
    Water,
    Bomb,
};
constexpr int MOVABLE_KIND_COUNT = 5;

// The bit of a kind in a cell's set of kinds.
constexpr std::uint16_t kindBit(RecordKind kind) {
    return std::uint16_t(1u << unsigned(kind));
}

struct BoardRecord {
    static constexpr int KIND_COUNT = 13;
    static constexpr int NOT_RESOLVED = std::numeric_limits<int>::min();

    // Laid out without gaps in 32 bytes: a snapshot of the board copies every record.
    int id = 0; // the view's id; 0: no view
    std::int16_t col = 0;
    std::int16_t row = 0;
    RecordKind kind = RecordKind::Default;

    // The payload, by kind. Default: the index of its block kind in the board's kind table.
    // Ice, cross, lock, obstacle: the layer number of its code ("g3" is 3, "c1" is 1). Bomb: its
    // stage 1 to 4.
    std::uint8_t payload = 0;
    // Chain rock: the side it breaks from ('t', 'r', 'b', 'l'). Water that flowed in: the side it
    // grew towards ('t' top, 'b' bottom, 'l' left, 'r' right); 0 for water of the layout.
    char direction = 0;
    bool isHidden : 1 = false; // a block under fire, not drawn
    bool is_wildcard : 1 = false;
    bool isInit : 1 = false;      // fire of the layout
    bool is_original : 1 = false; // colour shift of the layout
    bool bomb_blocking : 1 = false;
    // Portal group; bomb step (`value`) and start turn (`turn_start`); NaN where the layout's
    // text is not a number.
    float group = 0;
    float value = 0;
    float turn_start = 0;

    int latest_resolve = NOT_RESOLVED; // turns_count of the move that last hit this overlay

    // The next record on the same cell, in list order (the board's index by cell).
    int nextInCell = -1;

    bool live() const { return id != 0; }
    // Blocks and what travels with them through gravity and portals.
    bool movable() const { return int(kind) < MOVABLE_KIND_COUNT; }
    // "default", "ice", ... as the level format and the views name the kinds.
    static const char* kindName(RecordKind kind);
    // The texture the record's view shows (blocks take theirs from their block kind).
    const char* overlayTexture() const;
};
static_assert(sizeof(BoardRecord) == 32);
