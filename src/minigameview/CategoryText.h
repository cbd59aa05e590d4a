#pragma once
// The texts of the category browser and its tiles: a label of the stage's vertical scale, in a
// theme colour, that takes no touches, and the raw lookup those views use for their texts.
#include "platform/display/TextFormat.h"

#include <QString>

namespace display {
class TextField;
} // namespace display

namespace categorytext {

// size and width in design pixels; wrapped lines grow the field downwards.
display::TextField* label(const QString& text, double size, double width, const QString& colorKey,
                          display::HAlign align = display::HAlign::Center, bool bold = false);
// The text of key as stored: no story variables filled in, the key itself when it has none.
QString raw(const QString& key);

} // namespace categorytext
