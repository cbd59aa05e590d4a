/*
 * Builds the badge once at the stage's scale and afterwards changes only its label and visibility.
 * A count goes through setBtnNumber, which also decides whether the badge shows; setBadge swaps
 * the text and leaves both the visibility and the stored number as they were.
 */
#include "apps/AppsBadge.h"

#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

AppsBadge::AppsBadge() {
    const double sY = viewsupport::scaleY();
    ground_ = addChild(viewsupport::image(QStringLiteral("badge_white")));
    ground_->readjustSize(SIZE * sY, SIZE * sY);
    ground_->setColor(viewsupport::themeColor(QStringLiteral("ChatBadge.BadgeColor")));
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 22 * sY;
    format.color = Qt::white;
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Top;
    // The box is 25 design px wide on a ground of 30, which leaves (30 - 25) / 2 = 2.5 px on each
    // side.
    label_ = addChild(new display::TextField(25 * sY, 0, QStringLiteral("0"), format));
    label_->setWordWrap(false);
    label_->setAutoSize(display::TextAutoSize::Vertical);
    // Centred on the circle; the text box is a little narrower than the ground.
    label_->setPosition((SIZE - 25) / 2 * sY, 2 * sY);
    setTouchable(false);
}

void AppsBadge::setBtnNumber(int count) {
    number_ = count;
    setVisible(count > 0);
    label_->setText(QString::number(count));
}

void AppsBadge::setBadge(const QString& text) {
    label_->setText(text);
}
