/*
 * Builds the phone's dial pad: twelve keys in three columns, with a call key and a delete key in a
 * row below. A key dispatches WRITE_VALUE with its value, and the pad turns that into an "input"
 * report for digits; the other two report "confirm" and "x" directly. Those two are also handed to
 * the base class, which hides them while waiting.
 */
#include "contacts/PhoneNumberpad.h"

#include "contacts/CallSupport.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "frame/Loading.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"

PhonecallButton::PhonecallButton(const QString& v) : value(v) {
    const double sY = Config::getInstance()->stageScaleY();
    const double size = SIZE * sY;
    addChild(callsupport::image(
        QStringLiteral("phonecall_btn"), size, size,
        viewsupport::themeColor(QStringLiteral("ContactCall.NumberpadBtnColor"), 0x333333)));
    addChild(callsupport::image(
        QStringLiteral("phonecall_btnborder"), size, size,
        viewsupport::themeColor(QStringLiteral("ContactCall.NumberpadBorderColor"), 0x333333)));
    // Only 7 and 9 have a glyph width of their own; the others, star and hash included, use 47.
    const double glyphW = (value == QLatin1String("7") ? 60 : value == QLatin1String("9") ? 70 : 47) * sY;
    display::Image* glyph = callsupport::image(
        QStringLiteral("phonepad_") + value, glyphW, 70 * sY,
        viewsupport::themeColor(QStringLiteral("ContactCall.NumberpadFontColor"), 0xFFFFFF));
    glyph->setPosition((size - glyphW) / 2, (size - 70 * sY) / 2);
    // The glyph lies on top, so it leaves touches to the pictures beneath it.
    glyph->setTouchable(false);
    addChild(glyph);
    callsupport::onTouchEnd(this, [this] {
        dispatchEventWith(WRITE_VALUE, false, QVariantMap{{QStringLiteral("value"), value}});
    });
}

PhoneNumberpad::PhoneNumberpad(Callback cb) : Numberpad(std::move(cb)) {
    const double sY = Config::getInstance()->stageScaleY();
    const double step = (CELL + GAP) * sY;
    const QStringList values{"1", "2", "3", "4", "5", "6", "7", "8", "9", "star", "0", "hash"};
    for (int i = 0; i < values.size(); ++i) {
        auto* key = addChild(new PhonecallButton(values[i]));
        // Column is i % 3 and row is i / 3: "0" has index 10 and lands in column 1 of row 3.
        key->setPosition((i % 3) * step, (i / 3) * step);
        keys_ << key;
        // These two keys keep their place in the grid but get no listener, so pressing them
        // reports nothing.
        if (values[i] == QLatin1String("star") || values[i] == QLatin1String("hash")) continue;
        key->addEventListener(PhonecallButton::WRITE_VALUE, [this](const display::Event& e) {
            report(QStringLiteral("input"), e.data.toMap().value(QStringLiteral("value")).toString());
        });
    }
    const double lastRow = 4 * step;
    const double cell = CELL * sY;

    display::TexturePtr skin = MyAssetManager::getInstance()->getTexture(QStringLiteral("phonecall_callbtn"));
    callKey_ = addChild(new display::Button(skin));
    callKey_->setWidth(cell);
    callKey_->setHeight(cell);
    callKey_->setPosition(step, lastRow);
    callKey_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        report(QStringLiteral("confirm"), QString());
    });

    deleteKey_ = addChild(new display::Sprite());
    display::Image* del = deleteKey_->addChild(callsupport::image(
        QStringLiteral("phonecall_del"), 50 * sY, 30 * sY,
        viewsupport::themeColor(QStringLiteral("ContactCall.NumberpadBtnColor"), 0x333333)));
    display::Image* cross = deleteKey_->addChild(callsupport::image(
        QStringLiteral("phonepad_x"), 30 * sY, 18 * sY,
        viewsupport::themeColor(QStringLiteral("ContactCall.NumberpadFontColor"), 0xFFFFFF)));
    // Centres the cross vertically, (30 - 18) / 2 = 6, and sets it one unit right of the middle.
    cross->setPosition(11 * sY, 6 * sY);
    deleteKey_->setPosition(2 * step + (cell - del->width()) / 2, lastRow + (cell - del->height()) / 2);
    callsupport::onTouchEnd(deleteKey_, [this] { report(QStringLiteral("x"), QString()); });

    // The spinner is given the middle of the call key's cell.
    setWaitingParts(callKey_, deleteKey_,
                    addChild(new Loading(step + cell / 2, lastRow + cell / 2, 0.5 * sY)));
}

// Searches the twelve grid keys only, so "confirm" or "x" gives null.
PhonecallButton* PhoneNumberpad::key(const QString& value) const {
    for (PhonecallButton* k : keys_)
        if (k->value == value) return k;
    return nullptr;
}
