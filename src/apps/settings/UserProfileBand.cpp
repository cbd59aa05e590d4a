/*
 * Draws a background strip from three images of the same texture, tinted and stretched, whose
 * sizes and positions all come from setGroundHeight.
 */
#include "apps/settings/UserProfileBand.h"

#include "frame/ViewSupport.h"
#include "platform/display/Image.h"

using namespace viewsupport;

UserProfileBand::UserProfileBand(double height) {
    const QColor line = themeColor(QStringLiteral("UserProfile.LineColor"));
    top_ = addChild(image(QStringLiteral("bg_clear")));
    ground_ = addChild(image(QStringLiteral("bg_clear")));
    bottom_ = addChild(image(QStringLiteral("bg_clear")));
    top_->setColor(line);
    bottom_->setColor(line);
    ground_->setColor(themeColor(QStringLiteral("UserProfile.ForegroundColor")));
    setTouchable(false);
    setGroundHeight(height);
}

UserProfileBand* UserProfileBand::addTo(display::Sprite* parent, double height) {
    auto* band = new UserProfileBand(height);
    // Index 0 puts the band behind children that the parent already has.
    parent->addChildAt(band, 0);
    return band;
}

// Can be called again to resize the band. The lines are 1 px at any scale: a height of 90 puts the
// ground at 1 to 91 and the lower line at 91 to 92, 92 in all.
void UserProfileBand::setGroundHeight(double height) {
    groundHeight_ = height;
    const double W = stageWidth();
    top_->readjustSize(W, 1);
    ground_->readjustSize(W, height);
    ground_->setY(1);
    bottom_->readjustSize(W, 1);
    bottom_->setY(1 + height);
}
