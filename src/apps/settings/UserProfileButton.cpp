/*
 * Builds a settings row that acts as one button: a band, a title on it, and a hit area over the
 * full width that turns a finished touch into ONTRIGGERED with the button's name.
 */
#include "apps/settings/UserProfileButton.h"

#include "apps/AppsText.h"
#include "apps/settings/UserProfileBand.h"
#include "core/Config.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

using namespace viewsupport;

UserProfileButton::UserProfileButton(const QString& title, const QString& name)
    : titleIdentifier_(title), btnName_(name) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void UserProfileButton::onAddedToStage() {
    const double sY = scaleY(), W = stageWidth();
    UserProfileBand::addTo(this, 90 * sY);
    auto* title = addChild(appstext::line(lang(titleIdentifier_), Config::DEFAULT_FONT_LIGHT, 30 * sY,
                                          themeColor(QStringLiteral("UserProfile.LabelColor")), W - 80 * sY));
    title->setPosition(40 * sY, 30 * sY);
    // Added last, so it lies over the title. 92 units cover the ground of 90 and, at scale 1,
    // exactly its two lines of 1 px.
    hit_ = addChild(new HitArea(W, 92 * sY));
    hit_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (!touch || !touch->getTouch(hit_, display::TouchPhase::Ended)) return;
        // The name lets one listener serve several buttons and tell them apart.
        dispatchEventWith(ONTRIGGERED, false, QVariantMap{{QStringLiteral("name"), btnName_}});
    });
}
