/*
 * Shows one icon at a time, swapped by setDisplayMode; reaching the stage fills in the default if
 * no mode was set before.
 */
#include "chat/DecisionSendbutton.h"

#include "frame/ViewSupport.h"
#include "platform/display/Image.h"

using namespace viewsupport;

DecisionSendbutton::DecisionSendbutton() {
    setTouchable(false);
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) {
        if (!icon_send_) setDisplayMode(QStringLiteral("default"));
    });
}

void DecisionSendbutton::setDisplayMode(const QString& mode) {
    const double s = viewsupport::scaleY();
    if (icon_send_) {
        removeChild(icon_send_, true);
        icon_send_ = nullptr;
    }
    // Any other mode string falls back to the default icon.
    if (mode == QLatin1String("chat_kind")) {
        mode_ = mode;
        icon_send_ = addChild(image(QStringLiteral("rec")));
        icon_send_->setWidth(100 * s);
        icon_send_->setHeight(40 * s);
        // Twice as wide as the default icon, it starts 50 further left, so both end at x = 50
        // (times the scale).
        icon_send_->setPosition(-50 * s, 5 * s);
    } else {
        mode_ = QStringLiteral("default");
        icon_send_ = addChild(image(themeBackground(QStringLiteral("Decision.SendButton"))));
        icon_send_->setWidth(50 * s);
        icon_send_->setHeight(46 * s);
    }
}
