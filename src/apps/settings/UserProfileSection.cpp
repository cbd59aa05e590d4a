/*
 * Lays out the common frame of a settings section: a title, a band, and a content layer that
 * starts at the band's top. buildContent() of the derived class then fills the layer through the
 * add helpers, passing bottomOf() of one item into the y of the next, and closes with fitBand().
 * The helpers use the content layer and the band, which do not exist before onAddedToStage(), so a
 * derived constructor must not call them.
 */
#include "apps/settings/UserProfileSection.h"

#include "apps/AppsText.h"
#include "apps/settings/UserProfileBand.h"
#include "apps/settings/UserProfileButtonRounded.h"
#include "apps/settings/UserProfileTitle.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

using namespace viewsupport;

UserProfileSection::UserProfileSection(const QString& headingKey, const QString& badgeKey)
    : headingKey_(headingKey), badgeKey_(badgeKey) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void UserProfileSection::onAddedToStage() {
    const double sY = scaleY();
    heading_ = addChild(new UserProfileTitle(headingKey_, badgeKey_));
    // 30 is taken as the bottom when the title has no label. With a label ending at 36 and no
    // badge, the band starts at 76 at scale 1.
    const double headingBottom = heading_->label() ? bottomOf(heading_->label()) : 30 * sY;
    // A heading with a badge has its band right below; the others leave 40 px.
    const double bandY = headingBottom + (badgeKey_.isEmpty() ? 40 * sY : 10 * sY);
    band_ = addChild(new UserProfileBand(10));
    band_->setY(bandY);
    content_ = addChild(new display::Sprite());
    content_->setY(bandY);
    // Comes last because it places items in content_ and sizes band_.
    buildContent();
}

display::TextField* UserProfileSection::addDescription(const QString& text, double y, bool bold) {
    const double sY = scaleY();
    auto* field = content_->addChild(
        appstext::wrapped(text, bold ? Config::DEFAULT_FONT_BOLD : Config::DEFAULT_FONT_LIGHT, 26 * sY,
                          themeColor(QStringLiteral("UserProfile.LabelColor")), stageWidth() - 60 * sY));
    field->setPosition(30 * sY, y);
    return field;
}

UserProfileButtonRounded* UserProfileSection::addRoundedButton(const QString& key, double y) {
    auto* button = content_->addChild(new UserProfileButtonRounded(key));
    // Added first, placed second: the button gets its width when it is built on the stage, and the
    // centring reads that width.
    button->setPosition((stageWidth() - button->width()) / 2, y);
    return button;
}

display::DisplayObject* UserProfileSection::addPicture(const QString& texture, double w, double h, double y,
                                                       bool tappable) {
    display::DisplayObject* picture = nullptr;
    if (tappable) {
        auto* b = new display::Button(MyAssetManager::getInstance()->getTexture(texture));
        b->setScaleWhenDown(0.97);
        picture = b;
    } else {
        picture = image(texture);
        picture->setTouchable(false);
    }
    picture->setName(texture);
    picture->setWidth(w);
    picture->setHeight(h);
    picture->setPosition((stageWidth() - w) / 2, y);
    content_->addChild(picture);
    return picture;
}

void UserProfileSection::fitBand(double bottom) {
    // Content that ends at 200 gives a ground 240 high at scale 1.
    band_->setGroundHeight(bottom + 40 * scaleY());
}

double UserProfileSection::bottomOf(const display::DisplayObject* object) {
    return object->y() + object->height();
}
