#include "minigameview/TurnsProgress.h"

#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/Outbreakgame.h"
#include "minigameview/TurnsLeft.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"

#include <algorithm>

TurnsProgress::TurnsProgress() {
    setTouchable(false);
    buildOnFirstStage([this] { build(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        if (bar_) anim::Juggler::main().removeTweens(bar_);
        level_ = nullptr;
    });
}

void TurnsProgress::build() {
    bar_ = addChild(viewsupport::image(QStringLiteral("trans_white")));
    bar_->setWidth(viewsupport::stageWidth());
    bar_->setHeight(BAR_HEIGHT * viewsupport::scaleY());
    bar_->setColor(QColor::fromRgb(BG_COLOR));
    target_ = viewsupport::stageWidth();
    if (level_) updateProgress();
}

void TurnsProgress::setLevel(Level* level) {
    level_ = level;
    turns_max_ = level ? Start::current().gamelevelsModel().getTurnsMax(*level) : 0;
    if (bar_) bar_->setColor(QColor::fromRgb(BG_COLOR));
    updateProgress();
}

void TurnsProgress::updateProgress() {
    if (!bar_) return;
    const int used = level_ ? level_->turns_current : 0;
    const double left = turns_max_ > 0 ? std::clamp(1.0 - double(used) / turns_max_, 0.0, 1.0) : 0.0;
    target_ = viewsupport::stageWidth() * left;
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(bar_);
    juggler.tween(bar_, ANIMATION_SPEED, {{"width", target_}});
    const bool warning = TurnsLeft::isWarning(used, turns_max_);
    bar_->setColor(QColor::fromRgb(warning ? Outbreakgame::TURNS_WARNING_COLOR : BG_COLOR));
}
