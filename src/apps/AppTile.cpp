/*
 * Builds an app tile and keeps what was asked of it. The setters may be called before the tile has
 * joined the stage: each stores its values first and touches the display parts only if they exist,
 * and onAddedToStage applies the stored values during the build. A touch that ends on the tile
 * leaves it as an event carrying its kind.
 */
#include "apps/AppTile.h"

#include "apps/AppsBadge.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>

namespace {
// The height starts at 0 and follows the wrapped text through the vertical auto-size; size and
// width are design pixels, scaled here.
display::TextField* wrapped(const QString& text, const QString& font, double size, double width,
                            display::HAlign align = display::HAlign::Left) {
    const double sY = viewsupport::scaleY();
    display::TextFormat format;
    format.font = font;
    format.size = size * sY;
    format.color = viewsupport::themeColor(QStringLiteral("Color"));
    format.hAlign = align;
    format.vAlign = display::VAlign::Top;
    auto* field = new display::TextField(width * sY, 0, text, format);
    field->setAutoSize(display::TextAutoSize::Vertical);
    field->setTouchable(false);
    return field;
}
} // namespace

AppTile::AppTile(const QString& tileKind, const QString& logo, const QString& titleKey,
                 const QString& descKey, const QString& buttonKey)
    : kind_(tileKind), logo_(logo), titleKey_(titleKey), descKey_(descKey), buttonKey_(buttonKey) {
    // Built once; the tiles made from this form add their own steps after it.
    buildOnFirstStage([this] { onAddedToStage(); });
}

void AppTile::onAddedToStage() {
    const double sY = viewsupport::scaleY();
    hitArea_ = addChild(new HitArea());
    logoImage_ = addChild(viewsupport::image(logo_));
    logoImage_->readjustSize(106 * sY, 106 * sY);
    logoImage_->setTouchable(false);

    const double textX = logoImage_->width() + 20 * sY;
    title_ = addChild(wrapped(viewsupport::lang(titleKey_), QStringLiteral("Lato-Bold"), 26, 320));
    title_->setPosition(textX, 10 * sY);
    desc_ = addChild(wrapped(viewsupport::lang(descKey_), QStringLiteral("Lato-Regular"), 22, 320));
    desc_->setPosition(textX, title_->y() + 40 * sY);

    frame_ = addChild(viewsupport::image(QStringLiteral("apps_btn_border")));
    frame_->readjustSize(160 * sY, 60 * sY);
    // At scale 1 the logo is 106 px wide, so the text starts at 126 and the frame at 126 + 320 +
    // 10 = 456; its y of 23 centres it on the logo's height.
    frame_->setPosition(textX + 320 * sY + 10 * sY, (logoImage_->height() - frame_->height()) / 2);
    frame_->setTouchable(false);
    buttonLabel_ = addChild(wrapped(viewsupport::lang(buttonKey_), QStringLiteral("Lato-Regular"), 24, 160,
                                    display::HAlign::Center));
    // The label takes the frame's exact size so that its text can be centred in both directions;
    // with auto-size left on, its height would follow the text.
    buttonLabel_->setAutoSize(display::TextAutoSize::None);
    buttonLabel_->setWordWrap(false);
    buttonLabel_->setSize(frame_->width(), frame_->height());
    buttonLabel_->setVAlign(display::VAlign::Center);
    fitButtonLabel();
    buttonLabel_->setPosition(frame_->x(), frame_->y());
    if (textsSet_) setTexts(descText_, buttonText_);

    badge_ = addChild(new AppsBadge());
    badge_->setPosition(frame_->x() + frame_->width() - AppsBadge::SIZE * sY, 10 * sY);
    badge_->setBtnNumber(0);

    // Measured only now that the visible parts stand, so that the touch area also covers the gaps
    // between them.
    const QRectF bounds = getBounds(this);
    hitArea_->setSize(bounds.right(), std::max(bounds.bottom(), logoImage_->height()));
    setAttention(attention_);
    applyBadge();

    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(this, display::TouchPhase::Ended))
            dispatchEventWith(TILE_CLICKED, false, kind_);
    });
    // Comes last, so that a derived tile finds the parts built and the stored state applied.
    onBuilt();
}

void AppTile::setAttention(bool on) {
    attention_ = on;
    if (!frame_) return;
    const QColor color =
        viewsupport::themeColor(on ? QStringLiteral("ChatBadge.BadgeColor") : QStringLiteral("Color"));
    frame_->setColor(color);
    buttonLabel_->setColor(color);
}

void AppTile::fitButtonLabel() {
    // One line inside the frame's rounded ends: a longer translation ("Voir maintenant") is set
    // a little smaller instead of wrapping out of the frame.
    const double sY = viewsupport::scaleY();
    // At scale 1 the room is 160 - 28 = 132 px. Each call starts again from 24, so a shorter text
    // gets its full size back. The size then falls by 1 until the text fits or 14 is reached, and
    // 14 is kept even if the text is still too wide.
    const double room = frame_->width() - 28 * sY;
    buttonLabel_->setFontSize(24 * sY);
    for (double size = 24 * sY; size > 14 * sY && buttonLabel_->textBounds().width() > room; size -= 1)
        buttonLabel_->setFontSize(size - 1);
}

void AppTile::setTexts(const QString& description, const QString& button) {
    descText_ = description;
    buttonText_ = button;
    textsSet_ = true;
    if (!desc_) return;
    desc_->setText(description);
    buttonLabel_->setText(button);
    fitButtonLabel();
}

void AppTile::setBadge(const QString& text, bool shown) {
    badgeText_ = text;
    badgeShown_ = shown;
    badgeAsked_ = true;
    applyBadge();
}

void AppTile::applyBadge() {
    // A hidden badge may come without a text: it is hidden all the same.
    if (!badge_ || !badgeAsked_) return;
    // Visibility is set after the text, so the shown flag has the last word.
    badge_->setBadge(badgeText_);
    badge_->setVisible(badgeShown_);
}

// Null until the tile has been built.
display::TextField* AppTile::badgeLabel() const {
    return badge_ ? badge_->label() : nullptr;
}
