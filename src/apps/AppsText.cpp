/*
 * Makes text fields that size themselves to their text and take no touches, so that callers only
 * have to place them. A line grows in both directions, while wrapped text keeps its width and
 * grows downwards. Centring works from the field's current width, so it belongs after the last
 * change of text or font size.
 */
#include "apps/AppsText.h"

#include "platform/display/TextField.h"

namespace appstext {

display::TextField* line(const QString& text, const QString& font, double size, const QColor& color,
                         double maxWidth) {
    display::TextFormat format;
    format.font = font;
    format.size = size;
    format.color = color;
    format.hAlign = display::HAlign::Left;
    format.vAlign = display::VAlign::Top;
    auto* field = new display::TextField(0, 0, text, format);
    field->setWordWrap(false);
    field->setAutoSize(display::TextAutoSize::Both);
    field->setTouchable(false);
    // Takes one pixel off per step and measures again. From size 20 the loop runs while s is above
    // 12, so 12 is the last size tried.
    if (maxWidth > 0)
        for (double s = size; s > size * 0.6 && field->width() > maxWidth; s -= 1)
            field->setFontSize(s - 1);
    return field;
}

display::TextField* wrapped(const QString& text, const QString& font, double size, const QColor& color,
                            double width, bool centred) {
    display::TextFormat format;
    format.font = font;
    format.size = size;
    format.color = color;
    format.hAlign = centred ? display::HAlign::Center : display::HAlign::Left;
    format.vAlign = display::VAlign::Top;
    format.leading = size * 0.15;
    // The height of 10 is only a start value; the vertical auto-size replaces it.
    auto* field = new display::TextField(width, 10, text, format);
    field->setWordWrap(true);
    field->setAutoSize(display::TextAutoSize::Vertical);
    field->setTouchable(false);
    return field;
}

void centre(display::TextField* field, double width) {
    field->setX((width - field->width()) / 2);
}

} // namespace appstext
