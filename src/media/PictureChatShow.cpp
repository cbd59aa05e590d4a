#include "media/PictureChatShow.h"

#include "core/Start.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <QPointer>

using namespace viewsupport;

PictureChatShow::PictureChatShow(const QVariantMap& data, double cw, double ch, std::function<void()> cb)
    : PictureShow(data, cw, ch, std::move(cb)) {
    setName(QStringLiteral("PictureChatShow"));
}

void PictureChatShow::onPictureLoaded() {
    animateContainer = addChild(new display::Sprite());
    animateContainer->setName(QStringLiteral("animateContainer"));
    makePictureAndCloseButton(animateContainer);
    picture_->setPosition(0, 0);
    setChildIndex(closeButton_, numChildren() - 1);
    show();
    // Built a moment later, so that it joins the opening that runs already.
    QPointer<PictureChatShow> self(this);
    timekeeping::Clock::instance().singleShot(
        1,
        [self] {
            if (self && !self->isFinished()) self->buildHeader();
        },
        this);
}

void PictureChatShow::buildHeader() {
    if (placeholder_) return; // a damaged screenshot gets no header over its placeholder
    const double W = stageWidth(), sy = scaleY();
    SettingsModel& settings = Start::current().settingsModel();
    headerTexts = animateContainer->addChild(new display::Sprite());
    headerTexts->setName(QStringLiteral("headerTexts"));
    headerTexts->setTouchable(false);

    QString name = settings.getSettingString(QStringLiteral("username"));
    if (name == QStringLiteral("null")) name.clear(); // no name yet: the line stays empty
    display::TextFormat title;
    title.font = QStringLiteral("Lato-Bold");
    title.size = 44 * sy;
    title.color = themeColor(QStringLiteral("HeaderAvatar.TitleLabel"));
    title.hAlign = display::HAlign::Center;
    title.vAlign = display::VAlign::Top;
    headerTitle = headerTexts->addChild(new display::TextField(W, 56 * sy, name, title));
    headerTitle->setWordWrap(false);
    headerTitle->setPosition(0, 0);

    QString avatarName = settings.getUserAvatar();
    if (avatarName.isEmpty() || !hasTexture(avatarName)) avatarName = QStringLiteral("avatar_placeholder");
    avatar = headerTexts->addChild(image(avatarName));
    avatar->readjustSize(86 * sy, 86 * sy);
    avatar->setPivotX(43 * sy);
    avatar->setPivotY(0);
    avatar->setPosition((W - targetWidth) / 2 + targetWidth - 43 * sy - 20 * sy, 0);

    display::TextFormat subtitle = title;
    subtitle.font = QStringLiteral("Lato-Light");
    subtitle.size = 28 * sy;
    subtitle.color = themeColor(QStringLiteral("HeaderAvatar.SubtitleLabelOnline"));
    const QString online = viewsupport::lang(QStringLiteral("Online"));
    headerSubtitle = headerTexts->addChild(new display::TextField(W, 40 * sy, online, subtitle));
    headerSubtitle->setWordWrap(false);
    headerSubtitle->setPosition(0, headerTitle->y() + 52 * sy);

    headerTexts->setPivotX(W / 2);
    headerTexts->setPivotY(0);
    headerTexts->setPosition(0, -startHeight / 2 + 25 * scaleX() * startHeight / targetHeight);
    headerTexts->setScaleX(startWidth / targetWidth);
    headerTexts->setScaleY(startHeight / targetHeight);
}

display::DisplayObject* PictureChatShow::openingPart() const {
    return animateContainer;
}

void PictureChatShow::hide() {
    if (closing_ || finished_) return;
    if (!animateContainer) {
        PictureShow::hide(); // nothing shown yet: ends at once
        return;
    }
    closing_ = true;
    if (closeButton_) closeButton_->removeEventListeners(display::Button::TRIGGERED);
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(animateContainer);
    if (description_) juggler.tween(description_, 0.1, {{QStringLiteral("alpha"), 0}});
    juggler.tween(closeButton_, 0.2, {{QStringLiteral("alpha"), 0}});
    juggler.tween(dim_, 0.3, {{QStringLiteral("alpha"), 0}});
    juggler.tween(animateContainer, 0.3,
                  {{QStringLiteral("alpha"), 0},
                   {QStringLiteral("rotation"), 0},
                   {QStringLiteral("scaleX"), contentWidth / startWidth},
                   {QStringLiteral("scaleY"), contentHeight / startHeight}},
                  [this] { hideFinished(); });
}
