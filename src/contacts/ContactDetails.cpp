#include "contacts/ContactDetails.h"

#include "core/App.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "frame/BackButton.h"
#include "frame/Header.h"
#include "frame/PageContent.h"
#include "frame/ThemesModel.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include <QPointer>

ContactDetails::ContactDetails(const QVariantMap& chatType_) : chatType(chatType_) {
    setName(QStringLiteral("ContactDetails"));
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { build(); });
    addEventListener(HIDE_FINISHED, [this](const display::Event&) {
        setVisible(false);
        // Gone to the right: the page has done its work and leaves the layer.
        if (leaving_) removeFromParent(true);
    });
}

void ContactDetails::build() {
    if (body_) return;
    const double sy = viewsupport::scaleY();
    const double width = viewsupport::stageWidth();

    body_ = addChild(new PageContent());
    body_->setBg(QStringLiteral("bg_chat"), true, true);

    const quint32 headerColor =
        app && app->themesModel ? app->themesModel->getUint(QStringLiteral("Header.BackgroundContactDetails"))
                                : 0x0A0A0A;
    header_ = addChild(new Header(headerColor, true));
    backButton_ = header_->addChild(new BackButton());
    backButton_->setPosition(20 * sy, header_->safeSpace);
    backButton_->addEventListener(BackButton::BACK_CLICKED, [this](const display::Event&) {
        if (backButton_) backButton_->playSound();
        if (app) app->popContactDetails();
    });

    const QString avatarName =
        QStringLiteral("avatar_") + chatType.value(QStringLiteral("avatar")).toString();
    const bool known = MyAssetManager::getInstance()->getTextureNames(avatarName).contains(avatarName);
    avatar_ = addChild(viewsupport::image(known ? avatarName : QStringLiteral("avatar_placeholder")));
    avatar_->readjustSize(220 * sy, 220 * sy);
    avatar_->setPosition((width - avatar_->width()) / 2,
                         header_->safeSpace + Header::HEADER_HEIGHT * sy + 60 * sy);

    display::TextFormat f;
    f.font = Config::DEFAULT_FONT_BOLD;
    f.size = 44 * sy;
    f.color = Qt::white;
    f.hAlign = display::HAlign::Center;
    f.vAlign = display::VAlign::Top;
    nameLabel_ = addChild(new display::TextField(
        width, 60 * sy, viewsupport::lang(chatType.value(QStringLiteral("name")).toString()), f));
    nameLabel_->setWordWrap(false);
    nameLabel_->setTouchable(false);
    nameLabel_->setY(avatar_->y() + avatar_->height() + 30 * sy);

    setVisible(false);
}

void ContactDetails::show(const QString& animation) {
    leaving_ = false;
    Page::show(animation);
    // In from the right, after a moment that lets the leaving chat start its own slide.
    setX(viewsupport::stageWidth());
    anim::Juggler::main().tween(this, SHOW_SECONDS, {{"x", 0.0}, {"delay", SHOW_DELAY}});
}

void ContactDetails::hide(const QString& direction) {
    leaving_ = direction == QLatin1String("right");
    anim::Juggler::main().removeTweens(this);
    Page::hide(direction);
}

void ContactDetails::dispose() {
    body_ = nullptr;
    header_ = nullptr;
    backButton_ = nullptr;
    avatar_ = nullptr;
    nameLabel_ = nullptr;
    Page::dispose();
}
