#include "minigameview/TurnsLeft.h"

#include "core/Start.h"
#include "frame/ViewSupport.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/Outbreakgame.h"
#include "platform/display/TextField.h"

#include <algorithm>

TurnsLeft::TurnsLeft() {
    setTouchable(false);
    buildOnFirstStage([this] { build(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { level_ = nullptr; });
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
    number_->setX(-38 * s);
    display::TextFormat small;
    small.font = QStringLiteral("Lato-Regular");
    small.size = 20 * s;
    small.color = QColor::fromRgb(CAPTION_COLOR);
    caption_ =
        addChild(new display::TextField(76 * s, 26 * s, viewsupport::lang(QStringLiteral("turns")), small));
    caption_->setWordWrap(false);
    caption_->setPosition(-38 * s, number_->height() - 17 * s);
    if (level_) setTurns();
}

bool TurnsLeft::isWarning(int turnsUsed, int budget) {
    if (budget <= 0) return true;
    // Counted in whole turns, so that exactly a fifth left is a warning whatever the rounding.
    return double(budget - turnsUsed) <= Outbreakgame::TURNS_WARNING_PCT * budget + 1e-9;
}

void TurnsLeft::setLevel(Level* level) {
    level_ = level;
    turns_max = level ? Start::current().gamelevelsModel().getTurnsMax(*level) : 0;
    if (number_) number_->setColor(QColor::fromRgb(NUMBER_COLOR));
    if (caption_) caption_->setColor(QColor::fromRgb(CAPTION_COLOR));
    setTurns();
}

QString TurnsLeft::getRestTurns() const {
    const int used = level_ ? level_->turns_current : 0;
    return QString::number(std::max(0, turns_max - used));
}

void TurnsLeft::setTurns() {
    if (!number_) return;
    number_->setText(getRestTurns());
    const bool warning = isWarning(level_ ? level_->turns_current : 0, turns_max);
    number_->setColor(QColor::fromRgb(warning ? Outbreakgame::TURNS_WARNING_COLOR : NUMBER_COLOR));
}
