// The turns left in the header and the bar under it: the number, the bar's share of the screen
// and the warning colour at a fifth of the budget left, bonus turns in the budget, bought turns.
#include "MinigameStage.h"

#include "minigame/LevelPlay.h"
#include "minigameview/TurnsLeft.h"
#include "minigameview/TurnsProgress.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include <QGlyphRun>
#include <QRawFont>

namespace {

class TurnIndicators : public MinigameStage {
protected:
    void SetUp() override {
        MinigameStage::SetUp();
        settingsRow();
        run("INSERT INTO gamelevels (id, category_id, turns_max, bonusturns) VALUES "
            "(1, 1, '{\"1\":{\"round\":\"0\",\"value\":\"20\"}}', 0), "
            "(2, 1, '{\"1\":{\"round\":\"0\",\"value\":\"10\"}}', 0), "
            "(3, 1, '{\"1\":{\"round\":\"0\",\"value\":\"15\"}}', 3), (4, 1, '', 0)");
        start();
        left = app->topLayer()->addChild(new TurnsLeft);
        bar = app->topLayer()->addChild(new TurnsProgress);
    }
    // A play of the level with that many turns used, shown the way the page shows a counted turn.
    void show(int id, int used, bool newLevel = true) {
        if (newLevel) {
            play = std::make_shared<LevelPlay>(*level(id), app->gamelevelsModel()->getTurnsMax(*level(id)));
            play->start();
            left->setPlay(play);
            bar->setPlay(play);
        }
        level(id)->turns_current = used;
        left->setTurns();
        bar->updateProgress();
        advance(700);
    }
    bool numberWarns() const {
        return left->number()->format().color == QColor::fromRgb(Outbreakgame::TURNS_WARNING_COLOR);
    }
    bool barWarns() const {
        return bar->bar()->color() == QColor::fromRgb(Outbreakgame::TURNS_WARNING_COLOR);
    }

    std::shared_ptr<LevelPlay> play;
    TurnsLeft* left = nullptr;
    TurnsProgress* bar = nullptr;
};

TEST_F(TurnIndicators, TheWarningComesWithAFifthOfTheBudgetLeft) {
    struct Case {
        int level, used;
        const char* shown;
        double barShare;
        bool warning;
    };
    const Case cases[] = {
        {1, 0, "20", 1, false},       {1, 15, "5", 0.25, false}, {1, 16, "4", 0.2, true},
        {1, 20, "0", 0, true},        {1, 25, "0", 0, true},     {2, 7, "3", 0.3, false},
        {2, 8, "2", 0.2, true},       {3, 0, "18", 1, false},    {3, 14, "4", 4 / 18.0, false},
        {3, 15, "3", 3 / 18.0, true}, {4, 0, "0", 0, true},
    };
    for (const Case& c : cases) {
        show(c.level, c.used);
        EXPECT_EQ(left->number()->text(), QString::fromLatin1(c.shown)) << c.level << " " << c.used;
        EXPECT_EQ(left->getRestTurns(), QString::fromLatin1(c.shown));
        EXPECT_NEAR(bar->bar()->width(), 640 * c.barShare, 0.5) << c.level << " " << c.used;
        EXPECT_EQ(numberWarns(), c.warning) << c.level << " " << c.used;
        EXPECT_EQ(barWarns(), c.warning) << c.level << " " << c.used;
        EXPECT_EQ(left->caption()->format().color, QColor::fromRgb(TurnsLeft::CAPTION_COLOR));
    }
    EXPECT_EQ(play->budget(), 0);
}

TEST_F(TurnIndicators, BoughtTurnsBringTheNormalLookBackAndTheBarGlidesBack) {
    show(1, 20);
    ASSERT_TRUE(numberWarns());
    ASSERT_EQ(play->buyTurns(5), 5);
    left->setTurns();
    bar->updateProgress();
    EXPECT_EQ(left->number()->text(), QStringLiteral("5"));
    EXPECT_FALSE(numberWarns());
    EXPECT_FALSE(barWarns()) << "the colour changes at once";
    advance(300);
    EXPECT_GT(bar->bar()->width(), 1);
    EXPECT_LT(bar->bar()->width(), 159);
    advance(400);
    EXPECT_NEAR(bar->bar()->width(), 160, 0.5);
    EXPECT_EQ(play->budget(), 25) << "bought turns raise the budget";
    EXPECT_EQ(play->levelTurns(), 20) << "the bar stands for the level's own turns";
}

TEST_F(TurnIndicators, ANewLevelStartsInTheNormalColours) {
    show(1, 19);
    ASSERT_TRUE(numberWarns());
    show(2, 0);
    EXPECT_FALSE(numberWarns());
    EXPECT_FALSE(barWarns());
    EXPECT_EQ(left->number()->text(), QStringLiteral("10"));
}

// Where a field's glyphs are inked, in its parent's space.
QRectF inkOf(const display::TextField* field) {
    QRectF ink;
    for (const QGlyphRun& run : field->glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            ink |= run.rawFont().boundingRect(glyphs[i]).translated(at[i]);
    }
    return ink.translated(field->x(), field->y());
}

// The caption sits under the number in every language and with the widest numbers: no glyph
// of one touches the other's, and both stay inside the header frame's outline (the page puts
// the view 4 units over the frame art, whose outline runs at 2 and 65, 2.5 wide).
TEST_F(TurnIndicators, TheCaptionStandsClearUnderTheNumber) {
    for (const char* caption : {"Züge", "Moves", "Coups"})
        for (const char* digits : {"0", "88", "00"}) {
            left->caption()->setText(QString::fromUtf8(caption));
            left->number()->setText(QString::fromLatin1(digits));
            const QRectF number = inkOf(left->number()), below = inkOf(left->caption());
            ASSERT_FALSE(number.isEmpty() || below.isEmpty());
            EXPECT_GE(below.top() - number.bottom(), 2 * Config::getInstance()->stageScaleY())
                << caption << " under " << digits;
            const double sy = Config::getInstance()->stageScaleY();
            EXPECT_GE(number.top(), (4 + 2 + 1.25) * sy) << digits;
            EXPECT_LE(below.bottom(), (4 + 65 - 1.25) * sy) << caption;
        }
}

} // namespace
