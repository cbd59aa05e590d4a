/*
 * Shows one of two images and swings it sideways with a reversing tween on the main juggler. Both
 * public play methods go through play(), which stops and hides one image before it starts the
 * other; stopWriting() stops both. The images' visibility is the only record of what is going on,
 * and the query methods read it straight from them.
 */
#include "chat/Writing.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"

namespace {
// A missing texture still gives an image object, which is why the other methods use both images
// without a null check.
display::Image* penImage(const QString& name, double size) {
    display::Image* image = MyAssetManager::getInstance()->getTextureAsImage(name);
    if (!image) image = new display::Image(nullptr);
    image->readjustSize(size, size);
    image->setVisible(false);
    image->setTouchable(false);
    return image;
}
} // namespace

Writing::Writing() {
    setName(QStringLiteral("Writing"));
    Config* config = Config::getInstance();
    const double s = config ? config->stageScaleY() : 1.0;
    writer_ = penImage(QStringLiteral("chat_pen"), SIZE * s);
    eraser_ = penImage(QStringLiteral("chat_eraser"), SIZE * s);
    writerX_ = 10 * s;
    eraserX_ = 20 * s;
    writer_->setX(writerX_);
    eraser_->setX(eraserX_);
    addChild(writer_);
    addChild(eraser_);
}

bool Writing::isBusy() const {
    return writer_->visible() || eraser_->visible();
}

bool Writing::isWritingShown() const {
    return writer_->visible();
}

bool Writing::isCancelShown() const {
    return eraser_->visible();
}

void Writing::play(display::Image* on, display::Image* off, double swing) {
    anim::Juggler& juggler = anim::Juggler::main();
    // The old tween goes before x is reset; left in the juggler it would move the image away from
    // its resting place again.
    juggler.removeTweens(off);
    off->setVisible(false);
    off->setX(off == writer_ ? writerX_ : eraserX_);
    off->setY(0);
    juggler.removeTweens(on);
    const double x = on == writer_ ? writerX_ : eraserX_;
    on->setX(x);
    on->setY(0);
    on->setVisible(true);
    // The pen runs along a line and back; the eraser rubs quicker and shorter.
    auto* tween = new anim::Tween(on, on == writer_ ? 0.45 : 0.18, QStringLiteral("easeInOut"));
    tween->animate(QStringLiteral("x"), x + swing);
    tween->setRepeatCount(0);
    tween->setReverse(true);
    juggler.add(tween);
}

void Writing::playWriting() {
    Config* config = Config::getInstance();
    play(writer_, eraser_, 18 * (config ? config->stageScaleY() : 1.0));
}

void Writing::playCancel() {
    Config* config = Config::getInstance();
    // The swing is negative, so the eraser moves left: at scale 1 it runs from 20 to 10, while the
    // pen runs from 10 to 28.
    play(eraser_, writer_, -10 * (config ? config->stageScaleY() : 1.0));
}

void Writing::stopWriting() {
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(writer_);
    juggler.removeTweens(eraser_);
    writer_->setVisible(false);
    eraser_->setVisible(false);
    writer_->setX(writerX_);
    eraser_->setX(eraserX_);
}
