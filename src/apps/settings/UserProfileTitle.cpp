/*
 * Puts a bold heading at the left and, when a badge key is given, a small label on a tinted ground
 * at the right. The badge is measured and placed first because its left edge decides the room left
 * for the heading.
 */
#include "apps/settings/UserProfileTitle.h"

#include "apps/AppsText.h"
#include "core/Config.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

using namespace viewsupport;

UserProfileTitle::UserProfileTitle(const QString& title, const QString& badge)
    : titleIdentifier_(title), badgeIdentifier_(badge) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void UserProfileTitle::onAddedToStage() {
    const double sY = scaleY(), W = stageWidth();
    double room = W - 60 * sY;
    if (!badgeIdentifier_.isEmpty()) {
        badgeLabel_ = appstext::line(lang(badgeIdentifier_), Config::DEFAULT_FONT_LIGHT, 20 * sY,
                                     themeColor(QStringLiteral("UserProfileTitle.BadgeLabelColor")), W * 0.4);
        const double badgeW = badgeLabel_->width() + 60 * sY;
        badge_ = addChild(image(QStringLiteral("userprofile_info-bg")));
        badge_->setTouchable(false);
        badge_->setColor(themeColor(QStringLiteral("UserProfileTitle.BadgeBackground")));
        badge_->readjustSize(badgeW, 32 * sY);
        badge_->setPosition(W - 20 * sY - badgeW, -5 * sY);
        // Added after the ground so that it is drawn on top; it was created earlier because the
        // ground needs its width.
        addChild(badgeLabel_);
        badgeLabel_->setPosition(badge_->x() + 30 * sY, badge_->y() + (32 * sY - badgeLabel_->height()) / 2);
        // With W = 640 and a badge 160 wide, the badge starts at 460 and the room is 400: from 40
        // to 440, 20 short of the badge.
        room = badge_->x() - 60 * sY;
    }
    label_ = addChild(appstext::line(lang(titleIdentifier_), Config::DEFAULT_FONT_BOLD, 30 * sY,
                                     themeColor(QStringLiteral("UserProfileTitle.LabelColor")), room));
    label_->setPosition(40 * sY, 0);
}
