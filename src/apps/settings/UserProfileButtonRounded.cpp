/*
 * Shows a text label on a tinted, stretched ground and turns a touch that ends on that ground into
 * the click event. Label and ground are created when the view first reaches the stage; until then
 * the text key alone is kept. A later change of text goes through the same sizing step as the
 * first build.
 */
#include "apps/settings/UserProfileButtonRounded.h"

#include "apps/AppsText.h"
#include "core/Config.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

#include <QPointer>

using namespace viewsupport;

UserProfileButtonRounded::UserProfileButtonRounded(const QString& key) : descIdentifier_(key) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void UserProfileButtonRounded::onAddedToStage() {
    const double sY = scaleY();
    ground_ = addChild(image(QStringLiteral("userprofile_button-bg")));
    ground_->setColor(themeColor(QStringLiteral("UserProfile.ButtonRoundedBackground")));
    label_ = addChild(appstext::line(lang(descIdentifier_), Config::DEFAULT_FONT_LIGHT, 28 * sY,
                                     themeColor(QStringLiteral("UserProfile.LabelColor")),
                                     stageWidth() - 240 * sY));
    fit();
    ground_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (!touch || !touch->getTouch(ground_, display::TouchPhase::Ended)) return;
        dispatchEventWith(ONCLICKED);
    });
}

void UserProfileButtonRounded::fit() {
    const double sY = scaleY();
    // At scale 1 a label 200 wide gets a ground of 360.
    label_->setPosition(80 * sY, 10 * sY);
    ground_->readjustSize(label_->width() + 160 * sY, label_->height() + 20 * sY);
}

void UserProfileButtonRounded::setText(const QString& key) {
    descIdentifier_ = key;
    // Before the build, storing the key is enough: onAddedToStage() reads it.
    if (!label_) return;
    label_->setText(lang(key));
    label_->setFontSize(28 * scaleY());
    fit();
}
