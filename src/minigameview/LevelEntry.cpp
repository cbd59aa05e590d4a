/*
 * Draws one level as a tile and reports taps on it. The build lays out the fixed parts;
 * updateLevel then derives the state from the level's record and the stars won in its whole
 * category, and replaces the icon and star row to match. The difficulty row follows last because
 * it is shown for open levels only and reads that state. A tap sends the level's id whatever the
 * state, leaving the decision to the listener.
 */
#include "minigameview/LevelEntry.h"

#include "core/Start.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/CategoryText.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

#include <cmath>

LevelEntry::LevelEntry(Level* entryLevel) : level_(entryLevel) {
    buildOnFirstStage([this] { build(); });
}

// The lock is tested first, so a level short of its threshold is locked even with all its own
// stars won. With 10 needed, 9 won in the category lock it and 10 do not. A level with no stars to
// win counts as finished once unlocked, since 0 <= 0.
LevelEntry::State LevelEntry::stateOf(const Level& level, int earnedInCategory) {
    if (level.stars_needed > earnedInCategory) return State::Locked;
    if (level.stars_max <= level.stars_earned) return State::Finished;
    return State::Open;
}

QString LevelEntry::difficultyOf(const Level& level) {
    const QString set = level.difficulty;
    // A stored difficulty wins, with the word "null" treated like an empty one; words other than
    // the two lower grades count as "schwer".
    if (!set.isEmpty() && set != QLatin1String("null")) {
        if (set == QLatin1String("leicht") || set == QLatin1String("mittel")) return set;
        return QStringLiteral("schwer");
    }
    // Without a stored grade the share of stars won decides: 1 of 3 is 33.3 and already "mittel",
    // 2 of 3 is 66.7 and "schwer". The test of stars_max avoids dividing by zero.
    const double pct = level.stars_max > 0 ? 100.0 * level.stars_earned / level.stars_max : 0;
    if (pct <= 33) return QStringLiteral("leicht");
    if (pct <= 66) return QStringLiteral("mittel");
    return QStringLiteral("schwer");
}

void LevelEntry::build() {
    const double s = viewsupport::scaleY();
    addChild(new HitArea(WIDTH * s, HEIGHT * s));
    bg_ = addChild(viewsupport::image(QStringLiteral("gamelevel_bg")));
    bg_->readjustSize(WIDTH * s, HEIGHT * s);
    bg_->setColor(viewsupport::themeColor(QStringLiteral("LevelEntry.Background")));
    bg_->setTouchable(false);
    stateLabel_ =
        addChild(categorytext::label(QString(), 22, WIDTH - 10, QStringLiteral("LevelEntry.DescLabel")));
    stateLabel_->setPosition(5 * s, 92 * s);
    difficulty_ = addChild(new display::Sprite());
    difficulty_->setTouchable(false);
    // This first icon is kept only until setDifficulty swaps it for the level's own.
    difficultyIcon_ = difficulty_->addChild(viewsupport::image(QStringLiteral("minigame_leicht")));
    difficultyIcon_->readjustSize(24 * s, 24 * s);
    difficultyLabel_ = difficulty_->addChild(categorytext::label(
        QString(), 18, 90, QStringLiteral("LevelEntry.DifficultyLabel"), display::HAlign::Left));
    difficultyLabel_->setPosition(30 * s, 2 * s);
    updateLevel();
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        // A drag of the browser's scroll area that ends here is no tap.
        if (touch && touch->getTouch(this, display::TouchPhase::Ended) && level_ &&
            !ui::ScrollContainer::isTouchScrolling(this))
            dispatchEventWith(ENTRY_CLICKED, false, level_->id);
    });
}

void LevelEntry::updateLevel() {
    if (!bg_ || !level_) return;
    const double s = viewsupport::scaleY();
    // The count covers the category, so stars won in another level can unlock this one at the next
    // refresh.
    const int earned = Start::current().gamelevelsModel().countEarnedStarsByCatId(level_->category_id);
    state_ = stateOf(*level_, earned);

    if (icon_) removeChild(icon_, true);
    iconName_ =
        state_ == State::Locked ? QStringLiteral("gamelevel_schloss") : QStringLiteral("gamelevel_skull");
    icon_ = addChild(viewsupport::image(iconName_));
    icon_->readjustSize(64 * s, 64 * s);
    icon_->setPosition(std::round((WIDTH * s - icon_->width()) / 2), 20 * s);
    icon_->setColor(viewsupport::themeColor(QStringLiteral("LevelEntry.SkullColor")));
    icon_->setTouchable(false);

    stateLabel_->setText(categorytext::raw(state_ == State::Locked     ? QStringLiteral("gesperrt")
                                           : state_ == State::Finished ? QStringLiteral("abgeschlossen")
                                                                       : QStringLiteral("jetzt hacken")));

    if (stars_) removeChild(stars_, true);
    stars_ = addChild(new display::Sprite());
    stars_->setTouchable(false);
    const double star = 30 * s;
    for (int k = 0; k < level_->stars_max; ++k) {
        const bool lit = k < level_->stars_earned;
        display::Image* image = stars_->addChild(viewsupport::image(
            lit ? QStringLiteral("gamelevel_star_active") : QStringLiteral("gamelevel_star_inactive")));
        image->readjustSize(star, star);
        image->setX(k * (star + 4 * s));
        image->setColor(viewsupport::themeColor(lit ? QStringLiteral("LevelEntry.StarActive")
                                                    : QStringLiteral("LevelEntry.StarInactive")));
        image->setName(lit ? QStringLiteral("active") : QStringLiteral("inactive"));
    }
    // Each star takes 34 units and the last gap is dropped, so three stars are 3 * 34 - 4 = 98
    // wide.
    const double rowWidth = level_->stars_max > 0 ? level_->stars_max * (star + 4 * s) - 4 * s : 0;
    stars_->setPosition(std::round((WIDTH * s - rowWidth) / 2), 124 * s);
    setDifficulty();
}

void LevelEntry::setDifficulty() {
    if (!difficulty_ || !level_) return;
    const double s = viewsupport::scaleY();
    const bool shown = state_ == State::Open;
    difficulty_->setVisible(shown);
    if (!shown) return;
    const QString difficulty = difficultyOf(*level_);
    difficulty_->removeChild(difficultyIcon_, true);
    // Index 0 puts the new icon back beneath the label in the child order.
    difficultyIcon_ =
        difficulty_->addChildAt(viewsupport::image(QStringLiteral("minigame_") + difficulty), 0);
    difficultyIcon_->readjustSize(24 * s, 24 * s);
    difficultyIcon_->setColor(viewsupport::themeColor(QStringLiteral("LevelEntry.DifficultyLabel")));
    difficultyLabel_->setText(categorytext::raw(difficulty));
    // Centres icon and word together: 30 units for icon and gap, plus the measured text rather
    // than the label's 90-unit width.
    const double width = 30 * s + difficultyLabel_->textBounds().width();
    difficulty_->setPosition(std::round((WIDTH * s - width) / 2), 160 * s);
}
