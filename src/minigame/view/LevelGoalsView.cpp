#include "minigame/view/LevelGoalsView.h"

#include "board/BlockKind.h"
#include "frame/ViewSupport.h"
#include "minigame/LevelGoals.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

LevelGoalsView::LevelGoalsView(const LevelGoals& goals) : goals_(goals) {
    setTouchable(false);
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) {
        if (labels_.isEmpty()) build();
    });
}

QString LevelGoalsView::iconFor(const QString& kind, quint32 color) {
    if (kind == QLatin1String("ice")) return QStringLiteral("glas-zaehler");
    if (kind == QLatin1String("lock")) return QStringLiteral("eis-zaehler");
    if (kind == QLatin1String("anker")) return QStringLiteral("block_anker_goal");
    if (kind == QLatin1String("water")) return QStringLiteral("block_water");
    if (kind == QLatin1String("obstacle")) return QStringLiteral("minigame_fels1");
    if (kind == QLatin1String("cross")) return QStringLiteral("minigame_crossed_1");
    const int index = BlockKind::paletteIndex(color);
    if (index < 0) return QStringLiteral("trans_white");
    // The marked picture, so that a goal reads in every colour vision.
    const BlockKind block =
        kind == QLatin1String("bonusblock") ? BlockKind::bonus(index) : BlockKind::plain(index);
    return QString::fromLatin1(block.texture) + QStringLiteral("_c");
}

void LevelGoalsView::build() {
    const double s = viewsupport::scaleY();
    const QList<Level::Goal>& goals = goals_.goals();
    const double step = (ICON + GAP) * s;
    double x = -(goals.size() * step - GAP * s) / 2;
    display::TextFormat format;
    format.size = 22 * s;
    format.color = Qt::white;
    for (const Level::Goal& goal : goals) {
        display::Image* icon = addChild(viewsupport::image(iconFor(goal.kind, goal.color)));
        icon->setWidth(ICON * s);
        icon->setHeight(ICON * s);
        icon->setPosition(x, 0);
        auto* label = addChild(new display::TextField(step, 28 * s, QString(), format));
        label->setWordWrap(false);
        label->setPosition(x - GAP * s / 2, (ICON + 4) * s);
        labels_.append(label);
        x += step;
    }
    update();
}

void LevelGoalsView::update() {
    const QList<Level::Goal>& goals = goals_.goals();
    for (int i = 0; i < labels_.size() && i < goals.size(); ++i) {
        const int count = goals_.count(i);
        labels_[i]->setText(QStringLiteral("%1 / %2").arg(qMin(count, goals[i].amount)).arg(goals[i].amount));
        labels_[i]->setColor(count >= goals[i].amount ? QColor::fromRgb(REACHED_COLOR) : QColor(Qt::white));
    }
}
