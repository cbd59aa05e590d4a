/*
 * Draws one row of choice icons and keeps exactly the chosen one bright. toggleData_ and icons_
 * run in parallel: entry i of one belongs to entry i of the other, and icons_ stays empty until
 * the row joins the stage. A tap first updates the row through changeTo and then reports the name
 * to the listener, so the listener finds the new state in place.
 */
#include "apps/UserProfileTogglebutton.h"

#include "apps/settings/UserProfileBand.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

#include <QPointer>

UserProfileTogglebutton::UserProfileTogglebutton(const QString& title, const QList<Icon>& data)
    : titleIdentifier_(title), toggleData_(data) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void UserProfileTogglebutton::onAddedToStage() {
    const double sY = viewsupport::scaleY();
    const double W = viewsupport::stageWidth();
    UserProfileBand::addTo(this, 90 * sY);

    display::TextFormat format;
    format.font = QStringLiteral("Lato-Light");
    format.size = 30 * sY;
    format.color = viewsupport::themeColor(QStringLiteral("UserProfile.LabelColor"));
    format.hAlign = display::HAlign::Left;
    format.vAlign = display::VAlign::Top;
    auto* title = addChild(new display::TextField(0, 0, viewsupport::lang(titleIdentifier_), format));
    title->setWordWrap(false);
    title->setAutoSize(display::TextAutoSize::Both);
    title->setPosition(40 * sY, 30 * sY);
    title->setTouchable(false);

    double groupWidth = 0;
    for (const Icon& icon : toggleData_)
        groupWidth += icon.width * sY;
    // One gap fewer than icons; the lower bound of 0 keeps an empty list from giving a negative
    // width. Two icons of 44 at scale 1 need 88 + 20 = 108, so the first stands at W - 128.
    groupWidth += 20 * sY * std::max<qsizetype>(0, toggleData_.size() - 1);
    double x = W - 20 * sY - groupWidth;
    for (const Icon& icon : toggleData_) {
        display::Image* img = addChild(viewsupport::image(icon.texture));
        img->readjustSize(icon.width * sY, icon.height * sY);
        img->setPosition(x, title->y());
        img->setAlpha(icon.is_active == 1 ? 1 : INACTIVE_ALPHA);
        x += img->width() + 20 * sY;
        icons_.append(img);
        const QString name = icon.name;
        img->addEventListener(display::TouchEvent::TOUCH, [this, img, name](const display::Event& e) {
            const auto* touch = display::TouchEvent::from(e);
            if (!touch || !touch->getTouch(img, display::TouchPhase::Ended)) return;
            // Guards against the row being destroyed before the event is sent; the dispatch uses
            // this.
            QPointer<UserProfileTogglebutton> self(this);
            changeTo(name);
            if (self) dispatchEventWith(ONTOGGLE, false, QVariantMap{{QStringLiteral("name"), name}});
        });
    }
}

// Before the build only the flags change, and the build then takes the opacity from them. A name
// that no icon has dims them all.
void UserProfileTogglebutton::changeTo(const QString& name) {
    for (qsizetype i = 0; i < toggleData_.size(); ++i) {
        toggleData_[i].is_active = toggleData_[i].name == name ? 1 : 0;
        if (i < icons_.size()) icons_[i]->setAlpha(toggleData_[i].is_active == 1 ? 1 : INACTIVE_ALPHA);
    }
}

// Gives null for an unknown name and also for any name before the row is built.
display::Image* UserProfileTogglebutton::iconImage(const QString& name) const {
    for (qsizetype i = 0; i < toggleData_.size() && i < icons_.size(); ++i)
        if (toggleData_[i].name == name) return icons_[i];
    return nullptr;
}
