/*
 * Makes the category views' labels and fetches their raw texts. Font size and wrap width are
 * multiplied by the same vertical scale, so the proportion between text and line length holds on
 * differing stages.
 */
#include "minigameview/CategoryText.h"

#include "core/Start.h"
#include "data/LanguageModel.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

namespace categorytext {

display::TextField* label(const QString& text, double size, double width, const QString& colorKey,
                          display::HAlign align, bool bold) {
    const double sY = viewsupport::scaleY();
    display::TextFormat format;
    format.font = bold ? QStringLiteral("Lato-Bold") : QStringLiteral("Lato-Regular");
    format.size = size * sY;
    format.color = viewsupport::themeColor(colorKey);
    format.hAlign = align;
    format.vAlign = display::VAlign::Top;
    // The height starts at 0 because the vertical auto size sets it from the wrapped text. The
    // caller gets the field without a parent and has to add it to a view.
    auto* field = new display::TextField(width * sY, 0, text, format);
    field->setAutoSize(display::TextAutoSize::Vertical);
    field->setTouchable(false);
    return field;
}

QString raw(const QString& key) {
    return Start::current().langModel().getLang(key, false, true);
}

} // namespace categorytext
