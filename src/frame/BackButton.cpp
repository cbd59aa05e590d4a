/*
 * Builds the button when it first reaches the stage: a hit area below, and above it a content
 * sprite with two arrows in the same place and a label. setLabel is the one place that changes the
 * state; it sets the text, shows one of the two arrows and fits the hit area to the result. It has
 * an effect only after the build, since the label is made there. A touch that ends on the button
 * is passed on as BACK_CLICKED and changes nothing here.
 */
#include "frame/BackButton.h"

#include "frame/Header.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

BackButton::BackButton() {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void BackButton::onAddedToStage() {
    const double sY = viewsupport::scaleY();
    const double sX = viewsupport::scaleX();
    hitArea_ = addChild(new HitArea());
    content_ = addChild(new display::Sprite());
    // The content lies over the hit area, so it must let touches through to it.
    content_->setTouchable(false);

    arrow_ = content_->addChild(viewsupport::image(QStringLiteral("backbtn")));
    arrowActive_ = content_->addChild(viewsupport::image(QStringLiteral("backbtn")));
    for (display::Image* arrow : {arrow_, arrowActive_}) {
        arrow->readjustSize(50 * sY, 50 * sY);
        arrow->setPosition(-10 * sX, 0);
    }
    arrow_->setColor(viewsupport::themeColor(QStringLiteral("Header.BackButton")));
    arrowActive_->setColor(viewsupport::themeColor(QStringLiteral("Header.BackButtonActive")));

    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 30 * sY;
    format.hAlign = display::HAlign::Left;
    format.vAlign = display::VAlign::Top;
    label_ = content_->addChild(new display::TextField(0, 0, QString(), format));
    label_->setWordWrap(false);
    label_->setAutoSize(display::TextAutoSize::Both);
    label_->setPosition(35 * sY, 7 * sY);

    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(this, display::TouchPhase::Ended)) dispatchEventWith(BACK_CLICKED);
    });

    // rgb() carries the alpha in its top byte; the mask leaves the plain colour, so 0xFF7B7B7B
    // becomes 0x7B7B7B.
    const quint32 color = viewsupport::themeColor(QStringLiteral("Header.BackButtonLabel")).rgb() & 0xFFFFFF;
    setLabel(viewsupport::lang(QString()), color);
}

void BackButton::setLabel(const QString& text, quint32 color, bool is_active) {
    if (!label_) return;
    label_->setText(text);
    if (color != 0) label_->setColor(QColor(QRgb(color)));
    active_ = is_active;
    arrow_->setVisible(!is_active);
    arrowActive_->setVisible(is_active);

    const double sY = viewsupport::scaleY();
    const double height = Header::HEADER_HEIGHT * sY;
    // Measured only after the text and the arrows are set, because the bounds depend on them.
    const QRectF content = content_->getBounds(this);
    hitArea_->setSize(content.width() + 8 * viewsupport::scaleX(), height);
    // Centres what is drawn, not the sprite's origin. With a height of 142 and content 42 high
    // that begins 7 below the origin, y is 50 - 7 = 43, and the content covers 50 to 92.
    content_->setY((height - content.height()) / 2 - (content.top() - content_->y()));
}

void BackButton::playSound() {
    viewsupport::playSound(QStringLiteral("click"));
}
