/*
 * Puts the loaded screenshot and the chat header into one sprite and lets the opening and closing
 * work on that sprite instead of the bare picture. onPictureLoaded builds the group and starts the
 * opening, a one-millisecond timer adds the header, and hide fades and shrinks the group before
 * hideFinished ends the viewer. The header is laid out in stage units and then scaled into the
 * picture's own units, because the group's scale applies to it too.
 */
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
    animateContainer_ = addChild(new display::Sprite());
    animateContainer_->setName(QStringLiteral("animateContainer"));
    makePictureAndCloseButton(animateContainer_);
    // The picture's pivot is its centre, so this puts the centre on the group's origin and the
    // group turns about the middle of the screenshot.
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
    headerTexts_ = animateContainer_->addChild(new display::Sprite());
    headerTexts_->setName(QStringLiteral("headerTexts"));
    headerTexts_->setTouchable(false);

    QString name = settings.getSettingString(QStringLiteral("username"));
    if (name == QStringLiteral("null")) name.clear(); // no name yet: the line stays empty
    display::TextFormat title;
    title.font = QStringLiteral("Lato-Bold");
    title.size = 44 * sy;
    title.color = themeColor(QStringLiteral("HeaderAvatar.TitleLabel"));
    title.hAlign = display::HAlign::Center;
    title.vAlign = display::VAlign::Top;
    headerTitle_ = headerTexts_->addChild(new display::TextField(W, 56 * sy, name, title));
    headerTitle_->setWordWrap(false);
    headerTitle_->setPosition(0, 0);

    QString avatarName = settings.getUserAvatar();
    if (avatarName.isEmpty() || !hasTexture(avatarName)) avatarName = QStringLiteral("avatar_placeholder");
    avatar_ = headerTexts_->addChild(image(avatarName));
    avatar_->readjustSize(86 * sy, 86 * sy);
    avatar_->setPivotX(43 * sy);
    avatar_->setPivotY(0);
    // x is the avatar's centre: 43 is half its width and 20 the gap to the picture's right edge.
    // With W 640, a shown width of 600 and sy 1 that is 20 + 600 - 43 - 20 = 557, so it ends at
    // 600 while the picture ends at 620.
    avatar_->setPosition((W - targetWidth()) / 2 + targetWidth() - 43 * sy - 20 * sy, 0);

    display::TextFormat subtitle = title;
    subtitle.font = QStringLiteral("Lato-Light");
    subtitle.size = 28 * sy;
    subtitle.color = themeColor(QStringLiteral("HeaderAvatar.SubtitleLabelOnline"));
    const QString online = viewsupport::lang(QStringLiteral("Online"));
    headerSubtitle_ = headerTexts_->addChild(new display::TextField(W, 40 * sy, online, subtitle));
    headerSubtitle_->setWordWrap(false);
    headerSubtitle_->setPosition(0, headerTitle_->y() + 52 * sy);

    headerTexts_->setPivotX(W / 2);
    headerTexts_->setPivotY(0);
    // The group's origin is the picture's centre, so minus half the height is its top edge. The
    // gap is divided by the group's final scale: a picture 1000 high shown at 500 gets 50 here,
    // which appears as 25 when scaleX() is 1.
    headerTexts_->setPosition(0, -startHeight() / 2 + 25 * scaleX() * startHeight() / targetHeight());
    // The inverse of the group's final scale, so the texts reach their laid-out size just when the
    // opening ends.
    headerTexts_->setScaleX(startWidth() / targetWidth());
    headerTexts_->setScaleY(startHeight() / targetHeight());
}

display::DisplayObject* PictureChatShow::openingPart() const {
    return animateContainer_;
}

void PictureChatShow::hide() {
    if (closing_ || finished_) return;
    if (!animateContainer_) {
        PictureShow::hide(); // nothing shown yet: ends at once
        return;
    }
    closing_ = true;
    if (closeButton_) closeButton_->removeEventListeners(display::Button::TRIGGERED);
    anim::Juggler& juggler = anim::Juggler::main();
    // A running opening would otherwise go on scaling the group towards its full size against the
    // tweens below.
    juggler.removeTweens(animateContainer_);
    if (description_) juggler.tween(description_, 0.1, {{QStringLiteral("alpha"), 0}});
    juggler.tween(closeButton_, 0.2, {{QStringLiteral("alpha"), 0}});
    juggler.tween(dim_, 0.3, {{QStringLiteral("alpha"), 0}});
    juggler.tween(animateContainer_, 0.3,
                  {{QStringLiteral("alpha"), 0},
                   {QStringLiteral("rotation"), 0},
                   {QStringLiteral("scaleX"), contentWidth() / startWidth()},
                   {QStringLiteral("scaleY"), contentHeight() / startHeight()}},
                  [this] { hideFinished(); });
}
