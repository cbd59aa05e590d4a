/*
 * Builds the strip and its label once on the stage, then opens and closes the banner by tweening
 * its vertical scale between 0 and 1. Each tween step sends SIZE_CHANGED. The strip's height
 * follows the label's, so setText() decides the full size and show() and hide() only scale it.
 */
#include "frame/Notification.h"

#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

using namespace viewsupport;

Notification::Notification() {
    setVisible(false);
    setScaleY(0);
    buildOnFirstStage([this] { build(); });
}

void Notification::build() {
    const double s = viewsupport::scaleY();
    bg_ = addChild(image(QStringLiteral("bg_clear")));
    bg_->setWidth(stageWidth());
    label_ = addChild(new display::TextField(stageWidth(), 10));
    label_->setWordWrap(false);
    label_->setAutoSize(display::TextAutoSize::Vertical);
    label_->setTouchable(false);
    label_->setY(6 * s);
    setText(QString());
}

void Notification::setText(const QString& text, double fontSize, quint32 color, quint32 bgColor) {
    if (!isBuilt()) return;
    const double s = viewsupport::scaleY();
    bg_->setColor(QColor::fromRgb(QRgb(0xFF000000u | bgColor)));
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = fontSize * s;
    format.color = QColor::fromRgb(QRgb(0xFF000000u | color));
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Top;
    format.leading = -4;
    label_->setFormat(format);
    label_->setText(text);
    // Measured after the text is set, as the label sizes itself to it. 6 units lie above the text
    // and 6 below: at a scale of 0.5 the label starts at 3 and the strip is the text height plus
    // 6.
    bg_->setHeight(label_->height() + 12 * s);
}

void Notification::show() {
    setVisible(true);
    animateTo(1, false);
}

void Notification::hide() {
    animateTo(0, true);
}

void Notification::animateTo(double target, bool hideAtEnd) {
    // The last call wins: each stops the other's run and goes on from the current height.
    anim::Juggler::main().removeTweens(this);
    auto* tween = new anim::Tween(this, OPEN_SECONDS);
    tween->animate(QStringLiteral("scaleY"), target);
    tween->onUpdate = [this] { dispatchEventWith(SIZE_CHANGED); };
    // The banner stays visible while it shrinks. A show() before the end removes this tween, and
    // with it the step that would hide the reopened banner.
    if (hideAtEnd) tween->onComplete = [this] { setVisible(false); };
    anim::Juggler::main().add(tween);
}
