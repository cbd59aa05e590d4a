/*
 * Supplies the scaled building blocks for the sections of the contact details. Font sizes and
 * offsets are multiplied by the stage scale here, so callers pass label a raw font size but a
 * width that is already scaled. title and emptyText both go through label and so share its
 * untouchable, top-left format.
 */
#include "contacts/DetailsSupport.h"

#include "core/MyAssetManager.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace detailsui {

double sY() {
    return viewsupport::scaleY();
}
double sX() {
    return viewsupport::scaleX();
}

display::TextField* label(const QString& text, const QString& font, double size, const QColor& color,
                          double width, bool wrap) {
    display::TextFormat format;
    format.font = font;
    format.size = size * sY();
    format.color = color;
    format.hAlign = display::HAlign::Left;
    format.vAlign = display::VAlign::Top;
    // The height starts at 0 because vertical auto-sizing sets it from the text.
    auto* field = new display::TextField(width, 0, text, format);
    field->setWordWrap(wrap);
    field->setAutoSize(display::TextAutoSize::Vertical);
    field->setTouchable(false);
    return field;
}

display::TextField* title(const QString& key) {
    auto* field = label(viewsupport::lang(key), QStringLiteral("Lato-Bold"), 34,
                        viewsupport::themeColor(QStringLiteral("Color")), viewsupport::stageWidth());
    field->setPosition(30 * sX(), 0);
    return field;
}

display::TextField* emptyText(const QString& key) {
    return label(viewsupport::lang(key), QStringLiteral("Lato-Regular"), 24,
                 viewsupport::themeColor(QStringLiteral("Color")), viewsupport::stageWidth() - 60 * sX());
}

display::Image* separator(const QString& texture, const QColor& color) {
    display::Image* line = viewsupport::image(texture);
    // Taking twice the left offset off the width leaves equal margins: at scale 1 a stage 720 wide
    // gives a line from 20 to 700.
    line->readjustSize(viewsupport::stageWidth() - 40 * sY(), 2 * sY());
    line->setX(20 * sY());
    if (color.isValid()) line->setColor(color);
    line->setTouchable(false);
    return line;
}

display::Image* imageOr(const QString& name, const QString& fallback) {
    MyAssetManager* assets = MyAssetManager::getInstance();
    return viewsupport::image(!name.isEmpty() && assets->checkStandaloneTextureName(name) ? name : fallback);
}

void fadeIn(display::DisplayObject* target) {
    // Set at once, because the tween waits 0.2 s and the target would show at its old alpha until
    // then.
    target->setAlpha(0);
    anim::Juggler::main().tween(target, 0.2, {{"alpha", 1.0}, {"delay", 0.2}});
}

} // namespace detailsui
