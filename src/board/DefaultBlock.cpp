/*
 * Keeps two stacked pictures, the plain one and the selected look, and rebuilds both whenever the
 * kind changes. Selecting and unselecting animate only the upper picture, while removal shrinks
 * the whole view. A hidden block ignores both selection calls.
 */
#include "board/DefaultBlock.h"

#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"

#include <QPointer>

DefaultBlock::DefaultBlock(const BlockKind& kind, bool isWildcard, double side, const BoardLook& look,
                           bool hidden)
    : Block(RecordKind::Default, QString(), side), blockKind_(kind), isWildcard_(isWildcard), look_(look) {
    // Set before the pictures exist: addElements reads the flag back and applies it to the view's
    // visibility.
    Block::setHidden(hidden);
    addElements();
}

void DefaultBlock::addElements() {
    if (image()) image()->removeFromParent(true);
    if (selected_) selected_->removeFromParent(true);
    texture_ = QString::fromLatin1(blockKind_.texture);
    textureSelected_ = QString::fromLatin1(blockKind_.texture_selected);
    // A wildcard shows its own pictures whatever colour it has taken.
    if (look_.isColorblind() && !isWildcard_) {
        texture_ += QStringLiteral("_c");
        textureSelected_ += QStringLiteral("_c");
    }
    setImage(addChild(makeImage(texture_)));
    // Added after the plain picture so that it lies above it.
    selected_ = addChild(makeImage(textureSelected_));
    selected_->setVisible(false);
    setHidden(isHidden());
}

void DefaultBlock::setHidden(bool hidden) {
    Block::setHidden(hidden);
    setVisible(!hidden);
}

void DefaultBlock::playBlockSelect() {
    if (!selected_ || isHidden()) return;
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(selected_);
    selected_->setVisible(true);
    selected_->setAlpha(0);
    selected_->setScale(1);
    auto* grow = new anim::Tween(selected_, SELECT_SECONDS, QStringLiteral("easeOutBack"));
    grow->fadeTo(1);
    grow->scaleTo(SELECT_GROWTH);
    // Waits out the first tween, so the scale runs 1 to 1.1 and back in 0.4 s, which is also the
    // delay shiftColorTo leaves before unselecting.
    auto* shrink = new anim::Tween(selected_, SELECT_SECONDS, QStringLiteral("easeOutBack"));
    shrink->scaleTo(1);
    shrink->setDelay(SELECT_SECONDS);
    juggler.add(grow);
    juggler.add(shrink);
}

void DefaultBlock::playBlockUnselect() {
    if (!selected_ || isHidden()) return;
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(selected_);
    // A pulse cut off midway would otherwise leave the picture enlarged.
    selected_->setScale(1);
    // A wildcard showing a colour it borrowed from a chain drops its light at once.
    if (isWildcard_ && blockKind_.type != BlockKind::Type::Wildcard) {
        selected_->setVisible(false);
        return;
    }
    // Watches the picture, not the block: addElements may replace it during the fade, and the new
    // one must not be hidden by the old one's callback.
    QPointer<display::Image> light(selected_);
    juggler.tween(selected_, UNSELECT_SECONDS, {{"alpha", 0.0}}, [light] {
        if (light) light->setVisible(false);
    });
}

void DefaultBlock::shiftColorTo(const BlockKind& kind, bool playUnselect, bool animateUnselect) {
    // Must precede addElements, which takes the texture names from the kind.
    blockKind_ = kind;
    addElements();
    playBlockSelect();
    if (!playUnselect) return;
    if (!animateUnselect) return playBlockUnselect();
    QPointer<DefaultBlock> self(this);
    timekeeping::Clock::instance().singleShot(
        SHIFT_UNSELECT_MS,
        [self] {
            if (self) self->playBlockUnselect();
        },
        this);
}

void DefaultBlock::playRemove(std::function<void(Block*)> done) {
    QPointer<DefaultBlock> self(this);
    // Tweens the block itself, so a lit selected picture shrinks along with the plain one.
    anim::Juggler::main().tween(this, REMOVE_SECONDS, {{"scale", 0.0}}, [self, done] {
        if (self && done) done(self.data());
    });
}
