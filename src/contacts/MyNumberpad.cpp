/*
 * Builds a two-row number pad and turns touches on its keys into reports to the callback given to
 * the base class. Each key is an image kept in keys_ under its name, which also forms the texture
 * name and the reported value. The confirm and x keys, together with a spinner, are handed to the
 * base class as its waiting parts.
 */
#include "contacts/MyNumberpad.h"

#include "contacts/CallSupport.h"
#include "core/Config.h"
#include "frame/Loading.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"

MyNumberpad::MyNumberpad(Callback cb) : Numberpad(std::move(cb)) {
    const double sY = Config::getInstance()->stageScaleY();
    const double size = KEY * sY;
    // Keys and gaps both scale with the stage height, so the grid stays square. The confirm key
    // sits in column 5 of row 1, at 5 * step and step, which the spinner's position below starts
    // from.
    const double step = (KEY + GAP) * sY;
    const QStringList rows[2] = {{"1", "2", "3", "4", "5", "x"}, {"6", "7", "8", "9", "0", "confirm"}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 6; ++col) {
            const QString name = rows[row][col];
            display::Image* key = addChild(callsupport::image(QStringLiteral("numpad_") + name, size, size));
            key->setPosition(col * step, row * step);
            keys_.insert(name, key);
            callsupport::onTouchEnd(key, [this, name, key] {
                // A key can be hidden while the pad is in use, and a touch that ends on it then
                // must not report.
                if (!key->visible()) return;
                // Digits share the kind "input" and carry their value, so 7 reports ("input",
                // "7"); the other two report their own name with an empty text.
                if (name == QLatin1String("x") || name == QLatin1String("confirm"))
                    report(name, QString());
                else
                    report(QStringLiteral("input"), name);
            });
        }
    // Over the lower right of the confirm key's place.
    setWaitingParts(keys_.value(QStringLiteral("confirm")), keys_.value(QStringLiteral("x")),
                    addChild(new Loading(5 * step + size * 0.65, step + size * 0.65, 0.5 * sY)));
    // Off the display the pad's slide and the spinner stop.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        // The main juggler runs independently of the stage, so tweens on the pad have to be taken
        // out explicitly.
        anim::Juggler::main().removeTweens(this);
        spinner()->stopLoading();
    });
}

// Returns null for a name that is not on the pad; valid names are "0" to "9", "x" and "confirm".
display::DisplayObject* MyNumberpad::key(const QString& name) const {
    return keys_.value(name);
}
