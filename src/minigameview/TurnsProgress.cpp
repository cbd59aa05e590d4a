/*
 * Keeps a bar's width in step with the play's share of turns left. build() makes it at full width
 * on the first stage; from then on updateProgress() tweens it from its current width, and a play
 * set earlier is picked up by build().
 */
#include "minigameview/TurnsProgress.h"

#include "frame/ViewSupport.h"
#include "minigame/LevelPlay.h"
#include "minigameview/Outbreakgame.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"

TurnsProgress::TurnsProgress() {
    setTouchable(false);
    buildOnFirstStage([this] { build(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        if (bar_) anim::Juggler::main().removeTweens(bar_);
        play_.reset();
    });
}

void TurnsProgress::build() {
    bar_ = addChild(viewsupport::image(QStringLiteral("trans_white")));
    bar_->setWidth(viewsupport::stageWidth());
    bar_->setHeight(BAR_HEIGHT * viewsupport::scaleY());
    bar_->setColor(QColor::fromRgb(BG_COLOR));
    target_ = viewsupport::stageWidth();
    if (play_) updateProgress();
}

void TurnsProgress::setPlay(std::shared_ptr<const LevelPlay> play) {
    play_ = std::move(play);
    if (bar_) bar_->setColor(QColor::fromRgb(BG_COLOR));
    updateProgress();
}

void TurnsProgress::updateProgress() {
    if (!bar_) return;
    // A share of 0.25 on a stage 400 wide gives 100; no play gives 0.
    target_ = viewsupport::stageWidth() * (play_ ? play_->shareLeft() : 0.0);
    anim::Juggler& juggler = anim::Juggler::main();
    // The old glide goes first, or two tweens would set the same width.
    juggler.removeTweens(bar_);
    juggler.tween(bar_, ANIMATION_SPEED, {{"width", target_}});
    const bool warning = !play_ || play_->turnsWarning();
    bar_->setColor(QColor::fromRgb(warning ? Outbreakgame::TURNS_WARNING_COLOR : BG_COLOR));
}
