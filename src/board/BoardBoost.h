#pragma once
// The boosts the controller can arm on the board.
#include <QString>
#include <cstdint>

enum class BoardBoost : std::uint8_t { None, Eraser, Shot, Colorburst, Chargebonus };

// "eraser", "shot", "colorburst", "chargebonus"; "" for none.
const char* boardBoostName(BoardBoost boost);
// The boost of that name; None for any other text.
BoardBoost boardBoostFromName(const QString& name);
