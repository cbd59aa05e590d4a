/*
 * Lays out a label, a badge and a touch area inside a third of the stage's width and keeps whether
 * the tab is selected. The layout is done when the text is set, so that call must come before the
 * tab can be pressed over its full height. Selecting the tab recolours the label here and passes
 * the flag on to the badge, whose colours are set on the badge itself.
 */
#include "frame/SubheaderButton.h"

#include "frame/HitArea.h"
#include "frame/Subheader.h"
#include "frame/SubheaderBadge.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

#include <cmath>

SubheaderButton::SubheaderButton(const QString& tabName) : name_(tabName) {
    // Built at once: the bar lines its tabs up by their widths while it builds.
    const double sY = viewsupport::scaleY();
    // The area has no height until setText gives it one.
    hitArea_ = addChild(new HitArea(getRealWidth(), 0));
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Bold");
    format.size = 28 * sY;
    format.vAlign = display::VAlign::Top;
    label_ = addChild(new display::TextField(0, 0, QString(), format));
    label_->setAutoSize(display::TextAutoSize::Both);
    label_->setTouchable(false);
    label_->setY(25 * sY);
    badge_ = addChild(new SubheaderBadge());
    badge_->setY(25 * sY);
    badge_->setVisible(false);
    applyLabel();
}

double SubheaderButton::getRealWidth() const {
    return viewsupport::stageWidth() / 3;
}

void SubheaderButton::setText(const QString& text) {
    const double sY = viewsupport::scaleY();
    label_->setText(text);
    const double width = getRealWidth();
    // Rounded to a whole pixel: a tab 360 wide with a label 101 wide gives 129.5, so x is 130.
    label_->setX(std::round((width - label_->width()) / 2));
    badge_->setX(label_->x() + label_->width() + 6 * sY);
    hitArea_->setSize(width, Subheader::HEADER_HEIGHT * sY);
    hitArea_->setY(-10 * sY);
}

void SubheaderButton::setActive(bool active) {
    active_ = active;
    applyLabel();
    badge_->setActive(active);
}

void SubheaderButton::setColor(quint32 activeColor, quint32 inactiveColor) {
    activeColor_ = activeColor;
    inactiveColor_ = inactiveColor;
    applyLabel();
}

void SubheaderButton::setBadge(const QString& text) {
    // The hidden badge keeps its last text and colours.
    if (text.isEmpty()) {
        badge_->setVisible(false);
        return;
    }
    badge_->setBadge(text);
    badge_->setVisible(true);
}

void SubheaderButton::applyLabel() {
    label_->setColor(QColor(QRgb(active_ ? activeColor_ : inactiveColor_)));
}
