/*
 * Builds labels, images and input boxes, handles typed digits and finds files by language. The
 * builders hand back new objects that are not yet on the display, so the caller has to add them;
 * inputBox() joins its own parts from image() and label(). The file searches answer with an empty
 * string when they find nothing, and callers have to test for that. No state is kept between
 * calls.
 */
#include "contacts/CallSupport.h"
#include "core/Start.h"

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/SettingsModel.h"
#include "frame/ThemesModel.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "story/PayloadValues.h"

namespace callsupport {

// The font size is scaled here but the width is not: callers pass the width already multiplied by
// the stage scale. Size 24 at scale 1 gives a field 31.2 high.
display::TextField* label(const QString& text, const QString& font, double size, const QColor& color,
                          double width, bool wrap, display::HAlign align) {
    const double sY = Config::getInstance()->stageScaleY();
    display::TextFormat format;
    format.font = font;
    format.size = size * sY;
    format.color = color;
    format.hAlign = align;
    format.vAlign = display::VAlign::Top;
    auto* field = new display::TextField(width, size * sY * 1.3, text, format);
    field->setWordWrap(wrap);
    if (wrap) field->setAutoSize(display::TextAutoSize::Vertical);
    field->setTouchable(false);
    return field;
}

display::Image* image(const QString& name, double w, double h, const QColor& color) {
    display::Image* img = MyAssetManager::getInstance()->getTextureAsImage(name);
    if (!img) img = new display::Image(nullptr);
    // Width and height are set separately, and nothing here keeps the picture's own proportions.
    img->setWidth(w);
    img->setHeight(h);
    if (color.isValid()) img->setColor(color);
    return img;
}

InputBox inputBox(const QString& prompt, double promptSize, const QColor& promptColor, double textSize,
                  const QColor& textColor, const QColor& groundColor) {
    const double sY = Config::getInstance()->stageScaleY();
    InputBox parts;
    parts.box = new display::Sprite();
    parts.ground =
        parts.box->addChild(image(QStringLiteral("contact_add_bg"), 500 * sY, 80 * sY, groundColor));
    parts.prompt =
        parts.box->addChild(label(prompt, QStringLiteral("Lato-Regular"), promptSize, promptColor, 480 * sY));
    // 480 wide from x 10 leaves 10 free on either side of the 500 wide ground.
    parts.prompt->setPosition(10 * sY, 25 * sY);
    parts.text =
        parts.box->addChild(label(QString(), QStringLiteral("Lato-Regular"), textSize, textColor, 480 * sY));
    parts.text->setPosition(10 * sY, 20 * sY);
    return parts;
}

void showTyped(display::TextField* line, display::TextField* prompt, const QString& typed) {
    if (line) line->setText(typed);
    if (prompt) prompt->setVisible(typed.isEmpty());
}

void onTouchEnd(display::DisplayObject* target, std::function<void()> fn) {
    // The listener sits on target itself, so the captured pointer is used only for target's own
    // events. Nothing here removes it, and a second call adds a second one.
    target->addEventListener(display::TouchEvent::TOUCH, [target, fn](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(target, display::TouchPhase::Ended)) fn();
    });
}

bool isDigits(const QString& text, int maxLength) {
    if (maxLength > 0 && text.size() > maxLength) return false;
    // Compared by range because QChar::isDigit() also accepts the digits of other scripts.
    for (QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// With maxLength 3, "12" and the key 5 give "125"; a further 7 leaves "125", and "x" gives "12".
QString typedAfterKey(const QString& typed, const QString& type, const QString& value, int maxLength) {
    if (type == QLatin1String("input")) {
        // The size is tested as well because isDigits() lets the empty text pass.
        if (value.size() != 1 || !isDigits(value)) return typed;
        if (maxLength > 0 && typed.size() >= maxLength) return typed;
        return typed + value;
    }
    // The lower bound keeps the length from becoming -1 when nothing is typed.
    if (type == QLatin1String("x")) return typed.left(std::max<qsizetype>(0, typed.size() - 1));
    return typed;
}

QString pendingCallNumber() {
    return Start::current().settingsModel().pendingCallNumber();
}

// For "ring" in "en" it tries assets/sound/en/ring_en.mp3, then assets/sound/ring.mp3. An empty or
// unfit language skips the variant, while an unfit name ends the search at once.
QString callRecording(const QString& name, const QString& language) {
    if (!assetFiles::isPlainName(name)) return QString();
    if (language != QLatin1String("de") && assetFiles::isPlainName(language) && !language.isEmpty()) {
        const QString variant = QStringLiteral("assets/sound/%1/%2_%1.mp3").arg(language, name);
        if (const QString file = assetFiles::storedCopy(variant); !file.isEmpty()) return file;
    }
    return assetFiles::storedCopy(QStringLiteral("assets/sound/%1.mp3").arg(name));
}

QString storyPictureFile(const QString& base, const QString& ext, const QString& language) {
    if (!assetFiles::isPlainName(base) || (!ext.isEmpty() && !assetFiles::isPlainName(ext))) return QString();
    // An empty extension leaves out the dot too, so the path ends with the base name.
    const QString suffix = ext.isEmpty() ? QString() : QStringLiteral(".") + ext;
    QStringList candidates;
    if (language != QLatin1String("de") && assetFiles::isPlainName(language))
        candidates << QStringLiteral("assets/picture/%1/%2_%1%3").arg(language, base, suffix);
    candidates << QStringLiteral("assets/picture/%1%2").arg(base, suffix);
    // Both places are tried for one path before the next path, so a stored language variant wins
    // over a shipped plain picture.
    for (const QString& candidate : candidates) {
        if (const QString shipped = assetFiles::shipped(candidate); !shipped.isEmpty()) return shipped;
        if (const QString stored = assetFiles::stored(candidate); !stored.isEmpty()) return stored;
    }
    return QString();
}

} // namespace callsupport
