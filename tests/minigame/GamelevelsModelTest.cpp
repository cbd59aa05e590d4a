// The level records as the model reads them from `gamelevels`: JSON columns parsed, the order of
// the list, broken content reported by level and column, the turns of a pass.
#include "../data/LocalDataDb.h"

#include "minigame/GamelevelsModel.h"

#include <gtest/gtest.h>

namespace {

// Each test follows the same order: insert the rows, construct the model, call settle(), and only
// then read records and errors. The rows must be in place before the model is built, and nothing
// about its contents is asserted until settle() has returned.
class GamelevelsModelTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for every test, so this member is constructed before the
    // test body runs. A model declared in the body is destroyed before it.
    LocalDataDb db;

    // One row with the given columns (SQL literals) and the rest at their defaults.
    void insert(const QString& columns, const QString& values) {
        // The two-argument arg() fills both markers in one pass, so a percent sign with a digit
        // inside the values is not taken for a marker. The values go into the statement as
        // written, so callers put the single quotes around text themselves.
        db.run(QStringLiteral("INSERT INTO gamelevels (%1) VALUES (%2)").arg(columns, values).toUtf8());
    }
};

// Id 3 leads with sort 1. Ids 1 and 2 tie on sort 5, so category 1 puts id 2 ahead of id 1. The
// expected order 3, 2, 1 differs from the insertion order, so an unsorted read would fail.
TEST_F(GamelevelsModelTest, RowsBecomeRecordsInTheOrderOfSortThenCategory) {
    insert("id, category_id, sort", "1, 2, 5");
    insert("id, category_id, sort", "2, 1, 5");
    insert("id, category_id, sort", "3, 9, 1");
    GamelevelsModel model;
    int inits = 0;
    // The listener is attached after construction and must still see INIT exactly once, so the
    // event may not be sent from within the constructor.
    model.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    LocalDataDb::settle();
    EXPECT_EQ(inits, 1);
    ASSERT_EQ(model.levels().size(), 3u);
    EXPECT_EQ(model.levels()[0].id, 3);
    EXPECT_EQ(model.levels()[1].id, 2);
    EXPECT_EQ(model.levels()[2].id, 1);
    EXPECT_EQ(model.rows().size(), 3);
    const QList<Level*> second = model.getLevelsByCategoryId(2);
    ASSERT_EQ(second.size(), 1);
    // Comparing addresses shows that the lookup hands out pointers to the model's own records, not
    // copies.
    EXPECT_EQ(second[0], &model.levels()[2]);
}

TEST_F(GamelevelsModelTest, ColumnsAreReadAsTheBoardAndTheGoalsNeedThem) {
    // Numbers appear both bare and as text, and a missing layout appears both as SQL NULL and as
    // the JSON word null. Both forms must read the same. The three rows tie on sort and category,
    // so the indexes below count on them coming out as ids 1, 2, 3.
    insert(
        "id, playingfield, playingfield2, playingfield3, colors, goals, bonus_chance, bombrandom_turn, "
        "bombrandom_definition, anker_collimit, difficulty",
        "1, '[[\"1\",0,\"g2_color-1\"],[\"0\",\"wass\",\"1\"]]', NULL, 'null', "
        "'[{\"color\":\"437dc0\",\"pct\":100},{\"color\":\"cb6568\",\"pct\":\"50\",\"pct_lose\":\"10\"}]', "
        "'[{\"color\":\"437dc0\",\"amount\":\"12\",\"kind\":\"block\"},{\"color\":\"\",\"amount\":3,\"kind\":"
        "\"anker\"}]', "
        "'', '', '4', '1,3', 'leicht'");
    insert("id, bonus_chance, bombrandom_turn", "2, '25', 3");
    insert("id, bonus_chance", "3, 'viel'");
    GamelevelsModel model;
    LocalDataDb::settle();
    ASSERT_EQ(model.levels().size(), 3u);
    // Levels 2 and 3 name no goals: a content error each, nothing else is.
    EXPECT_EQ(model.loadErrors(), (QStringList{"level 2: goals: the level has no goals",
                                               "level 3: goals: the level has no goals"}))
        << model.loadErrors().join("; ").toStdString();
    const Level& first = model.levels()[0];
    ASSERT_EQ(first.playingfield.size(), 2);
    EXPECT_EQ(first.playingfield[0], (QStringList{"1", "0", "g2_color-1"}));
    EXPECT_TRUE(first.playingfield2.isEmpty());
    EXPECT_TRUE(first.playingfield3.isEmpty());
    ASSERT_EQ(first.colors.size(), 2);
    EXPECT_EQ(first.colors[1].color, 0xCB6568u);
    EXPECT_EQ(first.colors[1].pct, 50);
    // The fallback -1 occurs nowhere in the data, so a missing value cannot pass for a stored one,
    // not even for 0.
    EXPECT_EQ(first.colors[1].pct_lose.value_or(-1), 10);
    EXPECT_FALSE(first.colors[0].pct_lose.has_value());
    ASSERT_EQ(first.goals.size(), 2);
    EXPECT_EQ(first.goals[0].color, 0x437DC0u);
    EXPECT_EQ(first.goals[0].amount, 12);
    EXPECT_EQ(first.goals[1].kind, QStringLiteral("anker"));
    EXPECT_EQ(first.bonus_chance.value_or(-1), 0); // an empty text counts as 0
    // The same empty text that gives 0 for bonus_chance gives no value here, so the two columns
    // must not share one rule for empty text.
    EXPECT_FALSE(first.bombrandom_turn.has_value());
    EXPECT_EQ(first.bombrandom_definition.value_or(-1), 4);
    EXPECT_EQ(first.anker_collimit, QStringLiteral("1,3"));
    EXPECT_EQ(model.levels()[1].bonus_chance.value_or(-1), 25);
    EXPECT_EQ(model.levels()[1].bombrandom_turn.value_or(-1), 3);
    EXPECT_FALSE(model.levels()[2].bonus_chance.has_value()); // not a number: the board's default
}

TEST_F(GamelevelsModelTest, BrokenContentIsReportedByLevelAndColumnAndTheRestStaysReadable) {
    // Every column but turns_max is broken in its own way: rows of two and one cells, a single row
    // of nine cells, an unclosed array, a goal with only an amount, and a first colour that is
    // refused.
    insert("id, playingfield, playingfield2, playingfield3, goals, colors, turns_max",
           "7, '[[\"1\",\"1\"],[\"1\"]]', '[[\"1\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\"]]', "
           "'[[\"1\"]', '[{\"amount\":2}]', "
           "'[{\"color\":\"123456\",\"pct\":100},{\"color\":\"46c17d\",\"pct\":100}]', "
           "'{\"1\":{\"round\":\"0\",\"value\":\"15\"}}'");
    GamelevelsModel model;
    LocalDataDb::settle();
    ASSERT_EQ(model.levels().size(), 1u);
    const QString errors = model.loadErrors().join(QStringLiteral("\n"));
    // The colon after each name matters: without it, "playingfield" would also match a message
    // about playingfield2 or playingfield3.
    for (const char* column : {"playingfield:", "playingfield2:", "playingfield3:", "goals:", "colors:"})
        EXPECT_TRUE(errors.contains(QStringLiteral("level 7: ") + QLatin1String(column)))
            << column << "\n"
            << errors.toStdString();
    const Level& level = model.levels()[0];
    EXPECT_TRUE(level.playingfield.isEmpty());
    EXPECT_TRUE(level.goals.isEmpty());
    // A bad colour costs only its own entry, whereas a bad layout above is emptied as a whole.
    ASSERT_EQ(level.colors.size(), 1);
    EXPECT_EQ(level.colors[0].color, 0x46C17Du);
    EXPECT_EQ(model.getTurnsMax(level), 15);
}

TEST_F(GamelevelsModelTest, AGoalOrTurnsBeyondAWholeNumberAreReportedAndLeftOut) {
    // 3.5e113 and -3e9 lie outside the range of a 32-bit integer, and "nan" is no number at all.
    // Only the goal with amount 6 can be kept.
    insert("id, goals, turns_max",
           "3, '[{\"kind\":\"ice\",\"amount\":3.5e113},{\"kind\":\"ice\",\"amount\":\"nan\"},"
           "{\"kind\":\"lock\",\"amount\":\"-3e9\"},{\"kind\":\"ice\",\"amount\":6}]', "
           "'{\"1\":{\"round\":\"0\",\"value\":\"20\"},\"2\":{\"round\":\"0\",\"value\":\"1e300\"}}'");
    GamelevelsModel model;
    LocalDataDb::settle();
    ASSERT_EQ(model.levels().size(), 1u);
    const Level& level = model.levels()[0];
    ASSERT_EQ(level.goals.size(), 1);
    EXPECT_EQ(level.goals[0].amount, 6);
    // Both entries have round 0, so the second would decide the turns if it were kept. With 1e300
    // left out, the first one's 20 stands.
    EXPECT_EQ(model.getTurnsMax(level), 20);
    const QString errors = model.loadErrors().join(QStringLiteral("\n"));
    // Three messages for four goals: one for each goal dropped, none for the good one.
    EXPECT_EQ(errors.count(QStringLiteral("level 3: goals:")), 3) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("level 3: turns_max:"))) << errors.toStdString();
}

// An entry is reached once its round is no greater than the stars earned, and the bonus turns are
// added to its value. With 1 star and 5 bonus turns, round 1 gives 18 and the result is 23. With 3
// stars, past the last round, 16 still holds. An empty list gives 0 plus the bonus. Keys "9" and
// "10" must count as numbers: in text order "9" would come last and give 30 instead of 5.
TEST_F(GamelevelsModelTest, TheTurnsOfAPassAreThoseOfTheLastEntryItHasReached) {
    struct Case {
        const char* turns;
        int stars;
        int bonus;
        // Includes the bonus turns.
        int expected;
    };
    const char* rounds = "{\"1\":{\"round\":\"0\",\"value\":\"20\"},\"2\":{\"round\":\"1\",\"value\":\"18\"},"
                         "\"3\":{\"round\":\"2\",\"value\":\"16\"}}";
    const Case cases[] = {
        {"{\"1\":{\"round\":\"\",\"value\":\"\"},\"2\":{\"round\":\"0\",\"value\":\"20\"}}", 0, 0, 20},
        {rounds, 0, 0, 20},
        {rounds, 1, 0, 18},
        {rounds, 2, 0, 16},
        {rounds, 3, 0, 16},
        {rounds, 1, 5, 23},
        {"[]", 0, 4, 4},
        {"[{\"round\":0,\"value\":12},{\"round\":1,\"value\":9}]", 1, 0, 9},
        {"{\"10\":{\"round\":\"1\",\"value\":\"5\"},\"9\":{\"round\":\"0\",\"value\":\"30\"}}", 2, 0, 5},
    };
    int id = 1;
    // The id doubles as sort, so levels()[k] belongs to cases[k]. The first arg() fills both %1
    // markers. As the calls are chained, the turns text must not contain a percent marker of its
    // own, or a later call would fill it.
    for (const Case& c : cases)
        insert("id, sort, turns_max, stars_earned, bonusturns", QStringLiteral("%1, %1, '%2', %3, %4")
                                                                    .arg(id++)
                                                                    .arg(QString::fromLatin1(c.turns))
                                                                    .arg(c.stars)
                                                                    .arg(c.bonus));
    GamelevelsModel model;
    LocalDataDb::settle();
    ASSERT_EQ(model.levels().size(), std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(model.getTurnsMax(model.levels()[k]), cases[k].expected)
            << cases[k].turns << " " << cases[k].stars;
        // Passing false leaves the bonus out, so the case with 23 turns gives 18 here.
        EXPECT_EQ(model.getTurnsMax(model.levels()[k], false), cases[k].expected - cases[k].bonus);
    }
}

} // namespace

TEST_F(GamelevelsModelTest, ALayoutThatWouldNeverSettleIsRefusedByLevelAndColumn) {
    // Level 8: an entry under its own exit. Level 9: new anchors in a column of one cell (the
    // second star's layout only; the first has two cells in every column).
    insert("id, playingfield, goals", "8, '[[\"porta-1\",\"1\"],[\"1\",\"1\"],[\"porte-1\",\"1\"]]', "
                                      "'[{\"amount\":2,\"kind\":\"ice\"}]'");
    // In playingfield2, column 1 holds "0" above "1", which leaves it one cell. The spawn limit
    // belongs to the level, so each layout has to be checked against it separately.
    insert("id, playingfield, playingfield2, anker_spawnlimit, goals",
           "9, '[[\"1\",\"1\"],[\"1\",\"1\"]]', '[[\"1\",\"0\"],[\"1\",\"1\"]]', 1, "
           "'[{\"amount\":2,\"kind\":\"anker\"}]'");
    GamelevelsModel model;
    LocalDataDb::settle();
    ASSERT_EQ(model.levels().size(), 2u);
    // The whole list is compared, so wording, order and the absence of further messages all count.
    EXPECT_EQ(model.loadErrors(),
              (QStringList{"level 8: playingfield: the portals feed column 0 back into itself, so its "
                           "blocks would circle for ever",
                           "level 9: playingfield2: anker_spawnlimit 1 brings new anchors to column 1, "
                           "whose only cell would collect each at once and call the next for ever"}))
        << model.loadErrors().join("; ").toStdString();
    // A refused layout is emptied, but its level stays in the list and its other layouts are kept.
    EXPECT_TRUE(model.getLevelById(8)->playingfield.isEmpty());
    EXPECT_EQ(model.getLevelById(9)->playingfield.size(), 2);
    EXPECT_TRUE(model.getLevelById(9)->playingfield2.isEmpty());
}
