/*
 * Keeps a goal's target count and lets the shown count follow it by tweening this object's own
 * "shownCount" property. setAmount stores the target and, once the views exist, starts
 * animateCount; the juggler then writes through setAnimProperty, which redraws the text by
 * showCount. When a run ends with the amount met, showReached swaps the text for the tick. That
 * swap happens once, guarded by finished_.
 */
#include "minigameview/GameGoal.h"

#include "board/BlockKind.h"
#include "core/MyAssetManager.h"
#include "frame/ViewSupport.h"
#include "minigameview/QuadSection.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include <cmath>

GameGoal::GameGoal(const Level::Goal& goal, const QString& type) : gameGoal(goal), type_(type) {
    setTouchable(false);
    buildOnFirstStage([this] { build(); });
    // The main juggler's tweens work on this object, its label and its tick, so they are taken out
    // when the counter leaves the stage.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { stopAnimations(); });
}

QString GameGoal::iconFor(const QString& kind, quint32 color) {
    if (kind == QLatin1String("ice")) return QStringLiteral("glas-zaehler");
    if (kind == QLatin1String("lock")) return QStringLiteral("eis-zaehler");
    if (kind == QLatin1String("anker")) return QStringLiteral("block_anker_goal");
    if (kind == QLatin1String("water")) return QStringLiteral("block_water");
    // The board's own pictures for the other things it clears, so such a goal reads at a glance.
    if (kind == QLatin1String("obstacle")) return QStringLiteral("minigame_fels1");
    if (kind == QLatin1String("cross")) return QStringLiteral("minigame_crossed_1");
    // Reached by kinds without a picture of their own, where the colour picks the block. A colour
    // outside the palette gives a negative index and falls back to the blank picture.
    const int index = BlockKind::paletteIndex(color);
    if (index < 0) return QStringLiteral("trans_white");
    // The marked picture, so that a goal reads in every colour vision.
    const BlockKind block =
        kind == QLatin1String("bonusblock") ? BlockKind::bonus(index) : BlockKind::plain(index);
    return QString::fromLatin1(block.texture) + QStringLiteral("_c");
}

QRgb GameGoal::tintFor(const Level::Goal& goal) {
    for (const char* kind : {"ice", "lock", "anker", "water"})
        if (goal.kind == QLatin1String(kind)) return 0xFFFFFF;
    // The mask drops the alpha byte: 0xFF3366CC becomes 0x3366CC. Obstacle and cross goals have
    // fixed icons but still take their own colour here.
    return goal.color & 0xFFFFFF;
}

void GameGoal::build() {
    built_ = true;
    scale_ = type_ == QLatin1String("game") ? viewsupport::scaleY() : 1.0;
    const double s = scale_;
    const QRgb tint = tintFor(gameGoal);

    icon_ = addChild(viewsupport::image(iconFor(gameGoal.kind, gameGoal.color)));
    icon_->setWidth(ICON * s);
    icon_->setHeight(ICON * s);
    icon_->setY(type_ == QLatin1String("game") ? 44 * s : 0);

    // The pie stays clear: the count and the tick tell the progress.
    pie_ = addChild(new QuadSection(PIE * s, PIE * s, tint));
    pie_->setTexture(MyAssetManager::getInstance()->getTexture(QStringLiteral("minigame_circle-glow")));
    pie_->setPosition(20 * s, 20 * s);
    pie_->setAlpha(0);

    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 20 * s;
    format.color = Qt::white;
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Center;
    const double labelWidth = 1.5 * ICON * s;
    // The sample text stands only until the end of build, where the real count is written.
    label_ = addChild(new display::TextField(labelWidth, 28 * s, QStringLiteral("00/99"), format));
    label_->setWordWrap(false);
    const double iconBottom = icon_->y() + icon_->height();
    label_->setPosition(0, iconBottom + 14 * s - label_->height() / 2);
    // The label is one and a half icons wide, so the icon is moved in to share its centre: at
    // scale 1, (84 - 56) / 2 = 14.
    icon_->setX((labelWidth - icon_->width()) / 2);

    tick_ = addChild(viewsupport::image(QStringLiteral("minigame_goalfinished")));
    // QColor::fromRgb ignores alpha, so a tint without an alpha byte still gives an opaque tick.
    tick_->setColor(QColor::fromRgb(tint));
    // The pivot is read from the picture's natural size and so has to be set before the width and
    // height change. With it in the middle, the tick later grows from its centre.
    tick_->setPivotX(tick_->width() / 2);
    tick_->setPivotY(tick_->height() / 2);
    tick_->setWidth(TICK * s);
    tick_->setHeight(TICK * s);
    tick_->setPosition(labelWidth / 2, iconBottom - 28 * s + TICK * s / 2);
    tick_->setVisible(false);

    // Replays the target, which may have been raised before the counter was built; built_ is
    // already true, so this draws the count.
    setAmount(nextAmount_);
    // A goal of nothing is reached from the start; it says so at once.
    if (gameGoal.amount <= 0) {
        showCount();
        if (type_ == QLatin1String("game")) showReached();
    }
}

void GameGoal::setAmount(double amount) {
    nextAmount_ = amount;
    if (built_) animateCount();
}

void GameGoal::animateCount() {
    // A finished counter only raises its target; a run under way goes on to its own end.
    if (finished_ || currentAmount_ >= gameGoal.amount) return;
    // A new target replaces the run under way and starts from the number now shown: at 1 with the
    // target raised to 3, a fresh run goes from 1 to 3.
    stopAnimations();
    showCount();
    anim::Juggler::main().tween(this, COUNT_SECONDS, {{"shownCount", nextAmount_}, {"easing", "linear"}},
                                [this] {
                                    // The shown count is tested, not the target, so the tick waits
                                    // until the player has seen the number arrive.
                                    if (currentAmount_ >= gameGoal.amount) showReached();
                                });
}

void GameGoal::showCount() {
    if (!label_) return;
    label_->setText(QStringLiteral("%1 / %2").arg(qint64(currentAmount_)).arg(gameGoal.amount));
    // The pie holds the part still missing: 3 of 12 gives 0.75. The test on the amount keeps a
    // goal of nothing from dividing by zero.
    if (pie_ && gameGoal.amount > 0) pie_->setRatio(1 - currentAmount_ / gameGoal.amount);
}

void GameGoal::showReached() {
    if (finished_) return;
    finished_ = true;
    anim::Juggler& juggler = anim::Juggler::main();
    const double s = scale_;
    tick_->setVisible(true);
    tick_->setAlpha(0);
    tick_->setWidth(0);
    tick_->setHeight(0);
    juggler.tween(tick_, 0.5,
                  {{"width", TICK * s},
                   {"height", TICK * s},
                   {"alpha", 1.0},
                   {"delay", 0.2},
                   {"easing", "easeInOutBack"}});
    label_->setPivotX(label_->width() / 2);
    label_->setPivotY(label_->height() / 2);
    // Moving the pivot to the middle would shift the label, so its position moves by the same
    // half: a label 84 wide at x 0 gets pivot 42 and x 42. It then shrinks into its own centre.
    label_->setPosition(label_->x() + label_->width() / 2, label_->y() + label_->height() / 2);
    juggler.tween(label_, 0.3, {{"alpha", 0.0}, {"scaleX", 0.0}, {"scaleY", 0.0}});
}

void GameGoal::stopAnimations() {
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(this);
    if (label_) juggler.removeTweens(label_);
    if (tick_) juggler.removeTweens(tick_);
}

double GameGoal::animProperty(const QString& name) const {
    if (name == QLatin1String("shownCount")) return currentAmount_;
    return MainView::animProperty(name);
}

void GameGoal::setAnimProperty(const QString& name, double value) {
    // Names other than the count go to the base class, so ordinary tweens of this view keep
    // working.
    if (name != QLatin1String("shownCount")) return MainView::setAnimProperty(name, value);
    // In whole numbers, as the count is read.
    currentAmount_ = std::floor(value + 1e-9);
    showCount();
}
