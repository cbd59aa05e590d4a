/*
 * Makes the labels of the header title blocks from one shared format and shrinks contact names
 * that are too wide.
 */
#include "frame/HeaderLabels.h"

#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

#include <algorithm>

namespace headerlabels {

namespace {
display::TextField* label(const QString& text, const QString& font, double size, const QColor& color) {
    display::TextFormat format;
    format.font = font;
    format.size = size * viewsupport::scaleY();
    format.color = color;
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Top;
    // The height of 0 is only a start: vertical auto-sizing takes it from the text.
    auto* field = new display::TextField(viewsupport::stageWidth(), 0, text, format);
    field->setWordWrap(false);
    field->setAutoSize(display::TextAutoSize::Vertical);
    field->setTouchable(false);
    return field;
}
} // namespace

display::TextField* title(const QString& text, double size, const QColor& color) {
    return label(text, QStringLiteral("Lato-Bold"), size, color);
}

void setContactTitle(display::TextField* title, const QString& text, double size) {
    // The back button and the contact's picture each take this much of either edge.
    constexpr double kButtonRoom = 130;
    const double room = viewsupport::stageWidth() - 2 * kButtonRoom * viewsupport::scaleX();
    double pixels = size * viewsupport::scaleY();
    // Starts from full size each time, so a short name after a long one is not left small.
    title->setFontSize(pixels);
    title->setText(text);
    const double smallest = pixels * 0.6;
    // At scale 1, size 44 drops by 2 per step to 28 and then to the floor of 26.4, where the loop
    // ends even if the name is still wider than the room.
    while (title->textBounds().width() > room && pixels > smallest) {
        pixels = std::max(smallest, pixels - 2);
        title->setFontSize(pixels);
    }
}

display::TextField* subtitle(const QString& text, const QColor& color) {
    return label(text, QStringLiteral("Lato-Light"), 28, color);
}

} // namespace headerlabels
