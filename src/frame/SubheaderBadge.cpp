/*
 * Draws a round disc with one line of text on it and tints both from a single active flag. The
 * flag and the four colours each end in the same recolouring step, so their setters may come in
 * either order. The text is set on its own and leaves the colours alone.
 */
#include "frame/SubheaderBadge.h"

#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

SubheaderBadge::SubheaderBadge() {
    // Built at once: the tab places the badge by its size before the bar is on the stage.
    const double sY = viewsupport::scaleY();
    ground_ = addChild(viewsupport::image(QStringLiteral("badge_white")));
    ground_->readjustSize(30 * sY, 30 * sY);
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Bold");
    format.size = 22 * sY;
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Top;
    label_ = addChild(new display::TextField(30 * sY, 0, QString(), format));
    label_->setWordWrap(false);
    label_->setAutoSize(display::TextAutoSize::Vertical);
    label_->setTouchable(false);
    // The label grows downward from its top edge, so this fixed offset, not the alignment, sets
    // the text's height on the disc.
    label_->setY(4 * sY);
    setTouchable(false);
    apply();
}

void SubheaderBadge::setBadge(const QString& text) {
    label_->setText(text);
}

void SubheaderBadge::setActive(bool active) {
    active_ = active;
    apply();
}

void SubheaderBadge::setColor(quint32 activeBgColor, quint32 inactiveBgColor, quint32 activeColor,
                              quint32 inactiveColor) {
    activeBg_ = activeBgColor;
    inactiveBg_ = inactiveBgColor;
    activeColor_ = activeColor;
    inactiveColor_ = inactiveColor;
    apply();
}

void SubheaderBadge::apply() {
    // A QColor made from a QRgb ignores the alpha bits, so plain 0xRRGGBB values give opaque
    // colours.
    ground_->setColor(QColor(QRgb(active_ ? activeBg_ : inactiveBg_)));
    label_->setColor(QColor(QRgb(active_ ? activeColor_ : inactiveColor_)));
}
