/*
 * Draws a themed ground of 40 by 40 with a fixed "1" over it, built whole in the constructor and
 * scaled by the stage's vertical scale.
 */
#include "contacts/ChatBadge.h"

#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

ChatBadge::ChatBadge() {
    const double sY = viewsupport::scaleY();
    ground_ = addChild(viewsupport::image(QStringLiteral("badge_bg")));
    ground_->readjustSize(40 * sY, 40 * sY);
    ground_->setColor(viewsupport::themeColor(QStringLiteral("ChatBadge.BadgeColor")));
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 26 * sY;
    format.color = viewsupport::themeColor(QStringLiteral("ChatBadge.LabelColor"));
    format.vAlign = display::VAlign::Top;
    label_ = addChild(new display::TextField(40 * sY, 0, QStringLiteral("1"), format));
    label_->setWordWrap(false);
    // The field is created with height 0 and takes its height from the text.
    label_->setAutoSize(display::TextAutoSize::Vertical);
    label_->setPosition(-1 * sY, 6 * sY);
    setTouchable(false);
}
