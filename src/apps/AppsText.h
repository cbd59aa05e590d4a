#pragma once
// The text fields the phone apps' pages and settings sections build again and again: a label in
// a face, size (stage pixels) and colour, either on one line (set a little smaller when the
// translation is longer than the room, never cut) or wrapped to a width.
#include <QColor>
#include <QString>

namespace display {
class TextField;
} // namespace display

namespace appstext {

// One line, as wide as its text; with maxWidth > 0 shrunk (down to 60 %) until it fits.
display::TextField* line(const QString& text, const QString& font, double size, const QColor& color,
                         double maxWidth = 0);
// Wrapped to width, as high as its lines; centred unless told otherwise.
display::TextField* wrapped(const QString& text, const QString& font, double size, const QColor& color,
                            double width, bool centred = true);
// Centres field horizontally between 0 and width.
void centre(display::TextField* field, double width);

} // namespace appstext
