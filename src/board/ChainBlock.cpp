/*
 * Gives a rock the crack picture of its broken side and moves that picture: a shake that leaves
 * the rock standing, or a shrink that ends by handing the block to the caller's callback. Both
 * first drop the tweens still running on the image.
 */
#include "board/ChainBlock.h"

#include "core/Config.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"

#include <QPointer>

ChainBlock::ChainBlock(char side, double size) : Block(RecordKind::Chain, textureFor(side), size) {}

QString ChainBlock::textureFor(char side) {
    switch (side) {
    case 't':
        return QStringLiteral("minigame_fels_riss_oben");
    case 'r':
        return QStringLiteral("minigame_fels_riss_rechts");
    case 'b':
        return QStringLiteral("minigame_fels_riss_unten");
    case 'l':
        return QStringLiteral("minigame_fels_riss_links");
    default:
        return QStringLiteral("minigame_fels_riss");
    }
}

void ChainBlock::playShake() {
    if (!image()) return;
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(image());
    // There and back, three times: it ends where it started.
    auto* swing = new anim::Tween(image(), SHAKE_SWING_SECONDS, QStringLiteral("linear"));
    swing->animate(QStringLiteral("rotation"), image()->rotation() + Config::degreesToRadians(SHAKE_DEGREES));
    // Counts single swings, out and back alike: 6 x 0.1 s, so an even number is needed to end at
    // the starting angle.
    swing->setRepeatCount(SHAKE_SWINGS);
    swing->setReverse(true);
    juggler.add(swing);
}

void ChainBlock::playRemove(std::function<void(Block*)> done) {
    // With no picture to shrink, the callback runs at once, before this method returns.
    if (!image()) return done ? done(this) : void();
    QPointer<ChainBlock> self(this);
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(image());
    juggler.tween(image(), REMOVE_SHORT_SECONDS, {{"scale", 0.0}, {"easing", "easeOutSine"}}, [self, done] {
        if (self && done) done(self.data());
    });
}
