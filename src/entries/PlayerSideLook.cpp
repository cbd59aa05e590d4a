/*
 * Builds display objects and looks up records for chat lines, holding no state of its own: fonts,
 * colours and settings are fetched afresh on each call. The builders stack on one another,
 * lineBubble() on nineSlice() on image(), and lineLabel() on label(), so a change low down reaches
 * the upper ones. The lookups return an empty map instead of failing.
 */
#include "entries/PlayerSideLook.h"

#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "entries/ContactBubbleSupport.h"
#include "frame/ThemesModel.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "story/ChatTypesModel.h"
#include "story/Node.h"
#include "story/PayloadValues.h"

namespace playerSideLook {

QString fontName(const QString& key) {
    const QString name = Start::current().themesModel().getFontName(key);
    return name.isEmpty() ? QStringLiteral("Lato-Regular") : name;
}

display::Image* image(const QString& name, double width, double height) {
    display::Image* img = name.isEmpty() ? nullptr : MyAssetManager::getInstance()->getTextureAsImage(name);
    if (!img) {
        // Covers both an empty name and a failed lookup. The default size of -1 is clamped to 0,
        // so a caller that gives no size gets an image that takes up no room.
        img = new display::Image(nullptr);
        img->readjustSize(qMax(0.0, width), qMax(0.0, height));
        return img;
    }
    // With both defaults at -1 the image keeps the size it came with.
    if (width >= 0 || height >= 0) img->readjustSize(width, height);
    return img;
}

display::Image* nineSlice(const QString& name, const QRectF& centre) {
    display::Image* img = image(name);
    if (img->texture()) img->setScale9Grid(centre);
    return img;
}

display::TextField* label(const QString& font, double size, const QColor& color, double leading) {
    display::TextFormat format;
    format.font = font;
    format.size = size;
    format.color = color;
    format.leading = leading;
    format.hAlign = display::HAlign::Left;
    format.vAlign = display::VAlign::Top;
    // The 10 px width is only a start value; callers set the real width or turn on auto-sizing. A
    // size of 20 gives a height of 28.
    auto* field = new display::TextField(10, size * 1.4, QString(), format);
    field->setTouchable(false);
    return field;
}

display::Image* lineBubble(const QString& name, const QRectF& centre, bool observation) {
    display::Image* bubble = nineSlice(name, centre);
    bubble->setColor(viewsupport::themeColor(observation
                                                 ? QStringLiteral("ChatMessageRemoved.BubbleBeobachtung")
                                                 : QStringLiteral("ChatMessageRemoved.Bubble")));
    return bubble;
}

display::TextField* lineLabel() {
    const double sy = contactBubble::sy();
    display::TextField* field = label(QStringLiteral("Lato-Light"), 25 * sy,
                                      viewsupport::themeColor(QStringLiteral("Chat.BubbleLabel")), -4);
    field->setWordWrap(false);
    field->setAutoSize(display::TextAutoSize::Horizontal);
    // Replaces the height of 35 * sy that label() derived from the font size (25 * 1.4).
    field->setHeight(30 * sy);
    field->setHAlign(display::HAlign::Center);
    field->setVAlign(display::VAlign::Center);
    return field;
}

QVariantMap chatTypeById(int id) {
    return id > 0 ? contactBubble::chatTypeById(id) : QVariantMap();
}

QVariantMap chapterChatType(const Node* node) {
    return node ? chatTypeById(node->chat_type_id) : QVariantMap();
}

QVariantMap speakerChatType(const Node* node) {
    if (!node) return {};
    // Text that is missing or not a number becomes 0, which chatTypeById() answers with an empty
    // map. An id without a record ends the same way, and both fall back to the node's own chat
    // type.
    const QVariantMap speaker =
        chatTypeById(story::payloadText(node, QStringLiteral("chat_type_id")).toInt());
    return speaker.isEmpty() ? chapterChatType(node) : speaker;
}

bool skipDelays() {
    return Start::current().settingsModel().isSkipDelayActive();
}

int currentDay() {
    return int(Start::current().settingsModel().getSettingInt(QStringLiteral("current_day")));
}

} // namespace playerSideLook
