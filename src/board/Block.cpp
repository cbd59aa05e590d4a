/*
 * Makes the view that fits a board record and plays the effects of its kind. create() picks a
 * class of its own for coloured blocks, chains and fires, and a plain Block with the record's
 * overlay texture for the rest. Effects run in the main juggler on the view or on its picture, and
 * leaving the stage ends both.
 */
#include "board/Block.h"

#include "board/ChainBlock.h"
#include "board/DefaultBlock.h"
#include "board/FireBlock.h"
#include "board/PlayingField.h"
#include "core/MyAssetManager.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"

#include <QPointer>

Block::Block(RecordKind kind, const QString& texture, double side) : kind_(kind), side_(side) {
    setTouchable(false);
    if (!texture.isEmpty()) image_ = addChild(makeImage(texture));
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { onAddedToStage(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        // A view off the stage runs no effect of its own any more.
        anim::Juggler::main().removeTweens(this);
        // Some removal effects move the picture instead of the view, so its tweens need removing
        // separately.
        if (image_) anim::Juggler::main().removeTweens(image_);
    });
}

Block* Block::create(const PlayingField& board, int index, const BoardLook& look) {
    const BoardRecord& r = board.record(index);
    const double side = board.geometry(r).size;
    switch (r.kind) {
    case RecordKind::Default:
        return new DefaultBlock(board.blockKind(r), r.is_wildcard, side, look, r.isHidden);
    case RecordKind::Chain:
        return new ChainBlock(r.direction, side);
    case RecordKind::Fire:
        return new FireBlock(side, r.isInit, look);
    default:
        return new Block(r.kind, QString::fromLatin1(r.overlayTexture()), side);
    }
}

display::Image* Block::makeImage(const QString& texture) {
    // A texture the store lacks draws nothing; the view still takes its place.
    auto* picture = new display::Image(MyAssetManager::getInstance()->getTexture(texture));
    picture->readjustSize(side_, side_);
    // The pivot in the middle puts the picture around the origin: a side of 80 covers -40 to 40,
    // and scaling shrinks it towards the cell's centre.
    picture->setPivotX(side_ / 2);
    picture->setPivotY(side_ / 2);
    picture->setTouchable(false);
    return picture;
}

void Block::onAddedToStage() {
    if (kind_ == RecordKind::Water) {
        // Water stays unseen for 0.6 s, then fades in over 0.4 s, so it is full after one second.
        setAlpha(0);
        anim::Juggler::main().tween(this, WATER_APPEAR_SECONDS,
                                    {{"alpha", 1.0}, {"delay", WATER_APPEAR_DELAY}});
    }
}

bool Block::hasRemovalEffect(RecordKind kind) {
    switch (kind) {
    case RecordKind::Default:
    case RecordKind::Cross:
    case RecordKind::Ice:
    case RecordKind::Lock:
    case RecordKind::Obstacle:
    case RecordKind::Anker:
    case RecordKind::Chain:
        return true;
    default:
        return false;
    }
}

void Block::playRemove(std::function<void(Block*)> done) {
    // The view may be deleted before its effect ends; the guarded pointer then turns the callback
    // into nothing.
    QPointer<Block> self(this);
    auto finish = [self, done] {
        if (self && done) done(self.data());
    };
    anim::Juggler& juggler = anim::Juggler::main();
    switch (kind_) {
    case RecordKind::Ice: {
        // The layer goes; the shattered glass fades in its place.
        if (image_) image_->removeFromParent(true);
        // Kept in image_ so that the listener for leaving the stage finds this picture's tween.
        image_ = addChild(makeImage(QStringLiteral("minigame_glas_complete")));
        juggler.tween(image_, REMOVE_SECONDS, {{"alpha", 0.0}}, finish);
        return;
    }
    case RecordKind::Cross:
        if (image_) image_->setVisible(false);
        // Calls done before playRemove() returns, so the caller must be ready for that.
        return finish();
    case RecordKind::Anker:
        if (!image_) return finish();
        // An earlier tween on the picture would otherwise compete with the shrinking.
        juggler.removeTweens(image_);
        juggler.tween(image_, REMOVE_SHORT_SECONDS, {{"scale", 0.0}, {"easing", "easeOutSine"}}, finish);
        return;
    case RecordKind::PortalEntry:
    case RecordKind::PortalExit:
        juggler.tween(this, REMOVE_SECONDS, {{"scale", 0.0}}, finish);
        return;
    default: // locks, obstacles, water, fire
        juggler.tween(this, REMOVE_SECONDS, {{"alpha", 0.0}}, finish);
        return;
    }
}
