/*
 * Shows the play's remaining turns as a number above a caption. The text fields are made when the
 * view first reaches the stage, so setPlay() may come earlier: the play is kept and build() shows
 * it. Leaving the stage lets go of the play, so a view put back needs setPlay() again before
 * setTurns() has a play to read.
 */
#include "minigameview/TurnsLeft.h"

#include "frame/ViewSupport.h"
#include "minigame/LevelPlay.h"
#include "minigameview/Outbreakgame.h"
#include "platform/display/TextField.h"

TurnsLeft::TurnsLeft() {
    setTouchable(false);
    buildOnFirstStage([this] { build(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { play_.reset(); });
}

void TurnsLeft::build() {
    const double s = viewsupport::scaleY();
    display::TextFormat big;
    big.font = QStringLiteral("Lato-Bold");
    // Number and caption together fill the 63 units inside the header frame: at 56 and 24 the
    // caption's capitals ran into the digits and both touched the frame's edges.
    big.size = 46 * s;
    big.color = QColor::fromRgb(NUMBER_COLOR);
    number_ = addChild(new display::TextField(76 * s, 60 * s, QStringLiteral("00"), big));
    number_->setWordWrap(false);
    // Half the width of 76 to the left, which centres the field on x = 0.
    number_->setX(-38 * s);
    display::TextFormat small;
    small.font = QStringLiteral("Lato-Regular");
    small.size = 20 * s;
    small.color = QColor::fromRgb(CAPTION_COLOR);
    caption_ =
        addChild(new display::TextField(76 * s, 26 * s, viewsupport::lang(QStringLiteral("turns")), small));
    caption_->setWordWrap(false);
    caption_->setPosition(-38 * s, number_->height() - 17 * s);
    if (play_) setTurns();
}

void TurnsLeft::setPlay(std::shared_ptr<const LevelPlay> play) {
    play_ = std::move(play);
    if (number_) number_->setColor(QColor::fromRgb(NUMBER_COLOR));
    if (caption_) caption_->setColor(QColor::fromRgb(CAPTION_COLOR));
    setTurns();
}

QString TurnsLeft::getRestTurns() const {
    return QString::number(play_ ? play_->turnsLeft() : 0);
}

void TurnsLeft::setTurns() {
    if (!number_) return;
    number_->setText(getRestTurns());
    // Without a play the number is 0 and counts as a warning, so it shows red.
    const bool warning = !play_ || play_->turnsWarning();
    number_->setColor(QColor::fromRgb(warning ? Outbreakgame::TURNS_WARNING_COLOR : NUMBER_COLOR));
}
