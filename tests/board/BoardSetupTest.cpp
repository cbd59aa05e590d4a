// Building a board from a level: the layout it plays, cell codes into records, colours by weight,
// the bonus table, pending bombs and colour shifts, start wildcards, fire groups, lookups.
#include "support/BoardHarness.h"

#include "core/Config.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using testsupport::boardColor;
using testsupport::BoardHarness;
using testsupport::boardLayout;
using testsupport::boardLevel;

namespace {

// Kinds come back in the order of the board's records, so comparing the result with a list checks
// the order as well as the content. A cell without any record gives an empty list.
std::vector<RecordKind> kindsOnCell(const PlayingField& board, int col, int row) {
    std::vector<RecordKind> kinds;
    for (const BoardRecord& r : board.blocks())
        if (r.col == col && r.row == row) kinds.push_back(r.kind);
    return kinds;
}

// Each layout is one cell in its own colour, so the board's text tells which one was played: B the
// first, G the second, R the third. Three stars play the first again. When the layout for a pass
// is empty, the board takes the first and not the other filled one: one star without a second
// layout gives B, though the third is there.
TEST(BoardSetup, TheLayoutFollowsTheStarsAndFallsBackToTheFirstWhenAPassHasNone) {
    struct Case {
        int stars;
        const char* second;
        const char* third;
        const char* played;
    };
    const Case cases[] = {
        {0, "color-1", "color-2", "B"}, {1, "color-1", "color-2", "G"}, {2, "color-1", "color-2", "R"},
        {3, "color-1", "color-2", "B"}, {1, "", "color-2", "B"},        {2, "color-1", "", "B"},
    };
    for (const Case& c : cases) {
        BoardLevel level = boardLevel(QStringLiteral("color-0"));
        // An empty string stands for a pass without a layout and becomes a default Layout without
        // going through boardLayout.
        level.playingfield2 = c.second[0] ? boardLayout(QString::fromLatin1(c.second)) : BoardLevel::Layout{};
        level.playingfield3 = c.third[0] ? boardLayout(QString::fromLatin1(c.third)) : BoardLevel::Layout{};
        level.stars_earned = c.stars;
        BoardHarness h(level);
        EXPECT_EQ(h.text(), c.played) << "stars " << c.stars;
    }
}

// A round trip: the first board's JSON becomes the saved board of a second one. Colours and cell
// codes must survive it, while the places of the start wildcards must not be tied to it.
TEST(BoardSetup, ASavedBoardComesBackInItsColoursWhileStartWildcardsAreDrawnAgain) {
    BoardLevel level = boardLevel(QStringLiteral("1 1 1 1 / 1 1 1 1 / 1 g2 1 1"), QStringLiteral("BGRYV"));
    level.wildcard_startrng = 2;
    level.stars_earned = 2; // a saved board wins over every pass
    BoardHarness first(level, 11);
    // Every cell now names its colour; the level's own layout is untouched.
    EXPECT_EQ(first.board.options()[2][1].left(5), QStringLiteral("g2_co"));
    EXPECT_EQ(first.level.playingfield[2][1], QStringLiteral("g2"));

    level.playingfield_current = first.board.optionsCurrentJson();
    BoardHarness again(level, 99);
    int wildcardsMoved = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const BoardRecord& a = first.board.record(first.board.getBlockByIndex(col, row));
            const BoardRecord& b = again.board.record(again.board.getBlockByIndex(col, row));
            // This counts cells that differ, not wildcards: one wildcard that lands elsewhere adds
            // two, its old cell and its new one. The check after the loop therefore asks only for
            // more than none.
            if (a.is_wildcard != b.is_wildcard) ++wildcardsMoved;
            // Colours are compared only where both boards hold a plain block, since a wildcard on
            // either side does not show the colour its cell was given.
            if (!a.is_wildcard && !b.is_wildcard) {
                EXPECT_EQ(first.board.colorOf(a), again.board.colorOf(b)) << col << "," << row;
            }
        }
    EXPECT_GT(wildcardsMoved, 0);
    // The codes are equal although wildcards moved, so the codes do not record where the start
    // wildcards are.
    EXPECT_EQ(again.board.options(), first.board.options());
}

// Four ways to fail: text that is no JSON, rows of unequal length (one cell, then two), a board
// without rows, and a well-formed board whose portals loop. Each must give the level's own "R R"
// and not an empty or half-read board.
TEST(BoardSetup, AnUnreadableSavedBoardIsDroppedForTheLevelsOwnLayout) {
    BoardLevel level = boardLevel(QStringLiteral("color-2 color-2"));
    // The last: a board whose portals would never settle.
    for (const char* saved : {"not json", "[[\"1\"],[\"1\",\"1\"]]", "[]", "[[\"porta-1\"],[\"porte-1\"]]"}) {
        level.playingfield_current = QString::fromLatin1(saved);
        BoardHarness h(level);
        EXPECT_EQ(h.text(), "R R") << saved;
    }
}

// layoutFault returns the message itself, and an empty text means the layout is accepted. Columns
// in the messages count from 0.
TEST(BoardSetup, ALayoutThatWouldNeverSettleIsNamedWithItsCause) {
    const QString selfFed =
        QStringLiteral("the portals feed column %1 back into itself, so its blocks would circle for ever");
    const QString mutual =
        QStringLiteral("the portals of columns %1 feed each other, so their blocks would circle for ever");
    const QString anchors =
        QStringLiteral("anker_spawnlimit 1 brings new anchors to column %1, whose only cell would "
                       "collect each at once and call the next for ever");
    struct Case {
        const char* layout;
        int spawnlimit;
        const char* collimit;
        QString fault;
    };
    // "porta" is the exit blocks come out of and "porte" the entry they fall into; the number
    // pairs them. In the fourth row column 0 is fed by the entry under column 1, and column 1 by
    // the one under column 0, hence "0, 1". In the fifth the ring runs over three columns: 0 takes
    // from 2, 2 from 1, and 1 from 0. The anchor rows turn on column 1 having a single cell,
    // because its upper one is a gap.
    const Case cases[] = {
        {"porta-1 1 / 1 1 / porte-1 1", 0, "", selfFed.arg(0)},
        {"0 1 / porta-1 1 / 1_porte-1 1", 0, "", selfFed.arg(0)},     // the column's top is below a gap
        {"porta-1 1 / porte-2 1 / porte-1 1", 0, "", selfFed.arg(0)}, // the group's first entry counts
        {"porta-1 porta-2 / 1 1 / porte-2 porte-1", 0, "", mutual.arg("0, 1")},
        {"porta-1 porta-2 porta-3 1 / porte-2 porte-3 porte-1 1", 0, "", mutual.arg("0, 1, 2")},
        {"porta-1 1 / 1 1 / 1 porte-1", 0, "", ""}, // one way only
        {"1 1 / porta-1 1 / porte-1 1", 0, "", ""}, // an exit below the top takes nothing in
        {"porta-1 1 / 1 1 / porte-2 1", 0, "", ""}, // no entry of its group
        {"porta-x 1 / 1 1 / porte-x 1", 0, "", ""}, // not a group number: no portal
        {"1 0 / 1 1", 1, "", anchors.arg(1)},
        {"1 0 / 1 1", 1, "undefined", anchors.arg(1)},
        {"1 0 / 1 1", 0, "", ""},
        {"1 0 / 1 1", 1, "0", ""},      // no anchors come to that column
        {"1 0 / 1 porte-1", 1, "", ""}, // an anchor on an entry is not collected
        {"1 1 / 1 1", 1, "", ""},
    };
    for (const Case& c : cases) {
        BoardLevel level = boardLevel(QString::fromLatin1(c.layout));
        // The limit text chooses the columns that get anchors: empty and "undefined" both leave
        // column 1 open to them, while "0" names column 0 alone and so removes the fault.
        level.anker_spawnlimit = c.spawnlimit;
        level.anker_collimit = QString::fromLatin1(c.collimit);
        EXPECT_EQ(level.layoutFault(level.playingfield).toStdString(), c.fault.toStdString()) << c.layout;
    }
}

// One cell code may carry several tokens joined by "_". Each overlay token adds a record of its
// own, while a colour token adds none and only colours the cell's Default record, which follows
// the overlays.
TEST(BoardSetup, CellCodesBecomeRecordsInTokenOrderWithTheBlockLast) {
    BoardHarness h(boardLevel(QStringLiteral("g3_color-1 g3_c2 o1 chain-b fire 2 0")));
    using K = RecordKind;
    EXPECT_EQ(kindsOnCell(h.board, 0, 0), (std::vector<K>{K::Ice, K::Default}));
    EXPECT_EQ(kindsOnCell(h.board, 1, 0), (std::vector<K>{K::Ice, K::Cross, K::Default}));
    EXPECT_EQ(kindsOnCell(h.board, 6, 0), std::vector<K>{});

    const QStringList& codes = h.board.options()[0];
    EXPECT_EQ(codes[0], QStringLiteral("g3_color-1")); // already named its colour
    // The second cell names no colour, so its colour is drawn and can't be written into the test.
    // It is read back from the record, and the code must have gained exactly that colour as its
    // last token.
    const int drawn = BlockKind::paletteIndex(h.board.colorOf(h.board.record(h.board.getBlockByIndex(1, 0))));
    EXPECT_EQ(codes[1], QStringLiteral("g3_c2_color-%1").arg(drawn));
    EXPECT_EQ(codes[6], QStringLiteral("0"));

    // Obstacles and chain rocks hide the cell's block, fire covers it, "2" starts empty.
    const QStringList cells = h.dump().split(u' ', Qt::SkipEmptyParts);
    ASSERT_EQ(cells.size(), 7);
    EXPECT_EQ(cells[0], QStringLiteral("Gg3"));
    // The first letter is the drawn colour, so it is cut off and only the overlays are compared.
    EXPECT_EQ(cells[1].mid(1), QStringLiteral("g3c2"));
    EXPECT_EQ(cells[2], QStringLiteral(".o1"));
    EXPECT_EQ(cells[3], QStringLiteral(".kb"));
    EXPECT_EQ(cells[4].mid(1), QStringLiteral("f"));
    EXPECT_EQ(cells[5], QStringLiteral("."));
    EXPECT_EQ(cells[6], QStringLiteral("#"));
    // Fire differs from the other covers: the block below it is live and merely marked hidden,
    // whereas the blocks in the loop below are not live at all.
    const BoardRecord& hidden = h.board.record(h.board.getBlockByIndex(4, 0));
    EXPECT_TRUE(hidden.live());
    EXPECT_TRUE(hidden.isHidden);
    for (int col : {2, 3, 5}) {
        const int block = h.board.getBlockByIndex(col, 0);
        // A lookup that finds nothing gives a negative index, so this must stop the test before
        // record() is called with it.
        ASSERT_GE(block, 0) << col; // the record is there, without a view
        EXPECT_FALSE(h.board.record(block).live()) << col;
    }
}

TEST(BoardSetup, ColourTokensPickTheirColourOnlyWhereTheLevelUsesIt) {
    // Yellow is not one of the level's colours: such a cell gets one of the level's own.
    BoardHarness h(boardLevel(QStringLiteral("color-0 color-2 color-3 color-3 color-3 color-9 color-x"),
                              QStringLiteral("BR")));
    const QString text = h.dump();
    EXPECT_TRUE(text.startsWith(QStringLiteral("B R "))) << text.toStdString();
    // Cells three to six ask for colours the level lacks and get a drawn one, so only membership
    // in B and R can be checked for them. The exact colours are checked at the start and the end
    // of the row.
    for (const QString& cell : text.split(u' ', Qt::SkipEmptyParts))
        EXPECT_TRUE(cell == QStringLiteral("B") || cell == QStringLiteral("R")) << text.toStdString();
    EXPECT_EQ(text.split(u' ', Qt::SkipEmptyParts).last(), QStringLiteral("B")); // "color-x" reads as 0
}

// The last number of the token is the turn. "b-2-0" is on the board at once, "b-2-3" waits in
// pendingBombs with value 2 for turn 3, and "b-2", which has no turn, gives neither a bomb nor a
// pending entry.
TEST(BoardSetup, BombTokensPlaceABombAtOnceOrKeepItForItsTurn) {
    BoardHarness h(boardLevel(QStringLiteral("b-2-0 b-2-3 b-2 1"), QStringLiteral("R")));
    EXPECT_EQ(h.text(), "Rb1 R R R");
    ASSERT_EQ(h.board.pendingBombs().size(), 1u);
    EXPECT_EQ(h.board.pendingBombs()[0].col, 1);
    EXPECT_EQ(h.board.pendingBombs()[0].turn_start, 3);
    EXPECT_EQ(h.board.pendingBombs()[0].value, 2);
}

// An amount of 3 queues four shifts. From the 999 case on there is a single endless entry instead
// of a long queue, and 0 queues nothing, so the extra one does not apply to it.
TEST(BoardSetup, ColourShiftAmountsQueueOneMoreThanTheirNumberOrOneEndlessShift) {
    struct Case {
        int amount;
        std::size_t pending;
        bool infinite;
    };
    for (const Case& c : {Case{3, 4, false}, Case{999, 1, true}, Case{1200, 1, true}, Case{0, 0, false}}) {
        BoardLevel level = boardLevel(QStringLiteral("1"));
        level.colorshift_amount = c.amount;
        BoardHarness h(level);
        ASSERT_EQ(h.board.pendingColorshifts().size(), c.pending) << c.amount;
        for (const auto& pending : h.board.pendingColorshifts()) {
            EXPECT_EQ(pending.turns_waiting, 1);
            EXPECT_EQ(pending.infinite, c.infinite);
        }
    }
}

TEST(BoardSetup, TheBonusTableGivesExactlyTheBonusChance) {
    struct Case {
        std::optional<double> chance;
        int ones;
    };
    // A level without a chance gets 10, which is also written back into the level; the last check
    // would see -1 if the value were still missing.
    for (const Case& c :
         {Case{0.0, 0}, Case{1.0, 1}, Case{37.0, 37}, Case{100.0, 100}, Case{std::nullopt, 10}}) {
        BoardLevel level = boardLevel(QStringLiteral("1"));
        level.bonus_chance = c.chance;
        BoardHarness h(level);
        int ones = 0;
        for (std::uint8_t v : h.board.bonuschance())
            ones += v;
        EXPECT_EQ(ones, c.ones);
        // Entry r is the chance for a draw of r: a chance of 1 % is the draw 0 alone.
        if (c.ones > 0) {
            // The sum alone would accept ones scattered over the table. For 37, entry 36 must be 1
            // and entry 37 must be 0, which pins the end of the run. The conditions keep the index
            // in range: 0 has no last one, and 100 has no entry after it.
            EXPECT_EQ(h.board.bonuschance()[std::size_t(c.ones - 1)], 1);
        }
        if (c.ones < 100) {
            EXPECT_EQ(h.board.bonuschance()[std::size_t(c.ones)], 0);
        }
        EXPECT_EQ(h.level.bonus_chance.value_or(-1), c.chance.value_or(10));
    }
}

TEST(BoardSetup, TheStartBoardHasNoBonusBlocksWhileEveryRefillIsOneAtAHundredPercent) {
    BoardLevel level =
        boardLevel(QStringLiteral("1 1 1 1 1 1 / 1 1 1 1 1 1 / 1 1 1 1 1 1"), QStringLiteral("R"));
    level.bonus_chance = 100;
    BoardHarness h(level);
    EXPECT_FALSE(h.dump().contains(u'+'));
    // The chain takes one block from each of three columns, so exactly three new blocks arrive. A
    // count of 3 shows that each of them is a bonus block and that the blocks which only fell did
    // not become one.
    h.chain({{0, 2}, {1, 2}, {2, 2}});
    EXPECT_EQ(h.dump().count(QStringLiteral("R+")), 3);
}

// The share is 50 / 250 = 0.2. Over 20000 draws the standard deviation is about 0.003, so the
// tolerance of 0.015 is some five times that and still tells 0.2 from an even third.
TEST(BoardSetup, ColoursAreDrawnByTheirShareOfTheWeights) {
    // Weights 100, 100 and 50: the third colour gets one fifth of the new blocks.
    BoardLevel level = boardLevel(QStringLiteral("1"), QStringLiteral("BGR"));
    level.colors[2].pct = 50;
    BoardHarness h(level, 5);
    int third = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        third += h.board.getColorIndex() == 2;
    EXPECT_NEAR(double(third) / draws, 0.2, 0.015);

    // A fraction counts as a whole step: 2.5 weighs like 3; nothing at or below 0.
    level.colors[0].pct = 2.5;
    level.colors[1].pct = 0;
    level.colors[2].pct = -4;
    BoardHarness weights(level, 5);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(weights.board.getColorIndex(), 0);
    // With every colour excluded or weightless, any colour may come.
    const std::uint32_t blue = boardColor('B');
    bool other = false;
    // Excluding blue leaves a sum of 0, as the other two weigh nothing. The draw must then still
    // give a valid index, and one that is not 0 within 200 draws is enough to show that it is no
    // longer bound to blue.
    for (int i = 0; i < 200; ++i)
        other |= weights.board.getColorIndex(&blue) != 0;
    EXPECT_TRUE(other);
}

// Each lost try adds pct_lose to the weight: 100 + 3 * 20 = 160. A colour without pct_lose keeps
// its 100 whatever the number of tries.
TEST(BoardSetup, LostTriesRaiseTheWeightsOfTheColoursThatSayBy) {
    BoardLevel level = boardLevel(QStringLiteral("1"), QStringLiteral("BG"));
    level.colors[0].pct_lose = 20;
    level.unlock_tries = 3;
    EXPECT_DOUBLE_EQ(level.calcColorPct(level.colors[0]), 160);
    EXPECT_DOUBLE_EQ(level.calcColorPct(level.colors[1]), 100);
}

// Water that is there from the start is reported while the board is built, as one resolve with an
// entry for each water cell, and decrTurn is false so that it costs no move. A board without water
// sends no resolve at all, not an empty one.
TEST(BoardSetup, WaterOfTheLayoutCountsWithoutATurn) {
    BoardHarness wet(boardLevel(QStringLiteral("wass 1 wass")));
    ASSERT_EQ(wet.resolves.size(), 1u);
    EXPECT_FALSE(wet.resolves[0].decrTurn);
    ASSERT_EQ(wet.resolves[0].entries.size(), 2u);
    EXPECT_EQ(wet.resolves[0].entries[1].kind, ResolveEntry::Kind::Water);
    EXPECT_EQ(wet.resolves[0].entries[1].col, 2);
    EXPECT_GT(wet.resolves[0].entries[1].id, 0);

    BoardHarness dry(boardLevel(QStringLiteral("1 1")));
    EXPECT_TRUE(dry.resolves.empty());
}

TEST(BoardSetup, FiresThatTouchMakeOneGroupAndDiagonalOnesTwo) {
    BoardHarness diagonal(boardLevel(QStringLiteral("fire 1 / 1 fire")));
    EXPECT_EQ(diagonal.board.fireBlockGroups().size(), 2u);
    // The fires at (0,0) and (1,1) touch only at a corner, but both share a side with the one at
    // (1,0), so all three form one group.
    BoardHarness touching(boardLevel(QStringLiteral("fire fire 1 / 1 fire 1")));
    ASSERT_EQ(touching.board.fireBlockGroups().size(), 1u);
    EXPECT_EQ(touching.board.fireBlockGroups()[0].blocks.size(), 3u);
}

// A layout may name fire twice for one cell: both fires belong to the group of their neighbour.
TEST(BoardSetup, TwoFiresOnOneCellBothJoinTheGroupBesideThem) {
    BoardHarness h(boardLevel(QStringLiteral("fire_fire fire")));
    // The lookup returns only one of the two fires on the cell. The other is therefore recognised
    // by exclusion: the third member of the group, not the same record, yet a fire in column 0.
    const int first = h.board.getBlockByIndex(0, 0, RecordKind::Fire, true);
    const int beside = h.board.getBlockByIndex(1, 0, RecordKind::Fire, true);
    ASSERT_EQ(h.board.fireBlockGroups().size(), 1u);
    const std::vector<int>& group = h.board.fireBlockGroups()[0].blocks;
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[0], first);
    EXPECT_EQ(group[1], beside);
    EXPECT_NE(group[2], first);
    EXPECT_EQ(h.board.record(group[2]).kind, RecordKind::Fire);
    EXPECT_EQ(h.board.record(group[2]).col, 0);
}

// Only (2,0) qualifies. Three blocks lie under fire, one is behind an obstacle and one cell starts
// empty, so asking for ten wildcards must end with a single W and not spill onto covered blocks.
TEST(BoardSetup, StartWildcardsComeOnlyFromVisibleBlocks) {
    BoardLevel level = boardLevel(QStringLiteral("fire fire 1 / fire o1 2"));
    level.wildcard_startrng = 10; // more than there are candidates: every candidate turns
    BoardHarness h(level);
    EXPECT_EQ(h.text(), "Bf Bf W\nBf .o1 .");
}

TEST(BoardSetup, ALookupPrefersTheLiveBombPlacedWhereAnEarlierOneWasDefused) {
    // The first move defuses the layout bomb; in the second, the random bomb can go nowhere but
    // there (every other cell has held ice).
    BoardLevel level = boardLevel(QStringLiteral("b-9-0 g1 / g1 g1"), QStringLiteral("B"));
    level.bombrandom_definition = 5;
    level.bombrandom_turn = 1;
    level.bombrandom_turnstart = 1;
    BoardHarness h(level);
    const int layoutBomb = h.board.getBlockByIndex(0, 0, RecordKind::Bomb);
    h.chain({{0, 0}, {1, 0}});
    EXPECT_FALSE(h.board.record(layoutBomb).live());
    // A defused bomb keeps its record, and the lookup still returns it as long as no live bomb
    // stands on the cell. An index from this lookup therefore does not prove that a bomb is there;
    // live() has to be asked too.
    EXPECT_EQ(h.board.getBlockByIndex(0, 0, RecordKind::Bomb), layoutBomb);

    h.chain({{0, 1}, {1, 1}});
    const int found = h.board.getBlockByIndex(0, 0, RecordKind::Bomb);
    // The new bomb has a record of its own behind the old one, so both now match the cell. The
    // lookup must pass over the earlier, dead record to reach it.
    EXPECT_GT(found, layoutBomb);
    EXPECT_TRUE(h.board.record(found).live());
    EXPECT_EQ(h.text(), "Bb1 B\nB B");
}

} // namespace

// The board's draws must match this plain walk one by one for the same seed. That fixes more than
// the shares: a draw that took a second random number, or mapped the same number to another
// colour, would shift the series and fail, even with correct frequencies.
TEST(BoardSetup, ColourDrawsFollowTheWalkOverTheWeightsDrawForDraw) {
    // The draw as the rule states it: the whole steps of the colours not excluded, summed, one
    // number drawn below the sum and walked off colour by colour.
    auto walk = [](const BoardLevel& level, const std::uint32_t* exclude) {
        std::vector<int> steps;
        int total = 0;
        for (const BoardLevel::Color& c : level.colors) {
            const double w = level.calcColorPct(c);
            // Written as !(w > 0), the test also turns a NaN into 0. The cap comes before the
            // conversion to int, so a huge weight can't overflow it.
            steps.push_back(!(w > 0) ? 0 : w >= 1e6 ? 1000000 : int(std::ceil(w)));
            // An excluded colour still gets its entry in steps, which keeps the indices in line
            // with level.colors; only the sum leaves it out.
            if (!exclude || c.color != *exclude) total += steps.back();
        }
        Config& random = *Config::getInstance();
        // With nothing to weigh, the draw is even over all colours, the excluded one among them,
        // and it still uses one random number.
        if (total == 0) return random.randomRange(0, int(steps.size()) - 1);
        int pick = random.randomRange(0, total - 1);
        // With weights 40, 10, 30, 20 and a pick of 45, the first colour takes off 40, and the
        // remaining 5 is below 10, so the result is index 1. Since the pick is below the sum of
        // the same steps, the loop returns before it runs out.
        for (int i = 0; i < int(steps.size()); ++i) {
            if (exclude && level.colors[i].color == *exclude) continue;
            if (pick < steps[std::size_t(i)]) return i;
            pick -= steps[std::size_t(i)];
        }
        return -1;
    };
    struct Case {
        const char* name;
        std::vector<double> weights;
        bool sameColourTwice; // the last colour repeats the first one's value
    };
    const Case cases[] = {
        {"equal", {100, 100, 100, 100}, false},
        {"fractions and nothing", {2.5, 0, -4, 33.3}, false},
        {"one colour only", {0, 0, 7, 0}, false},
        {"all weightless", {0, 0, 0, 0}, false},
        {"a sum too large for the step table", {5000, 1, 250.5, 3}, false},
        {"one value twice", {40, 10, 30, 20}, true},
    };
    for (const Case& c : cases) {
        BoardLevel level = boardLevel(QStringLiteral("1"), QStringLiteral("BGRY"));
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            level.colors[qsizetype(i)].pct = c.weights[i];
        // Exclusion goes by colour value and not by index, so excluding this value must drop the
        // first and the last colour together, leaving 10 + 30 = 40 steps.
        if (c.sameColourTwice) level.colors[3].color = level.colors[0].color;
        BoardHarness h(level, 3);
        // No exclusion, a colour the level does not have, which must change nothing, and then each
        // of the level's own. In the case with a single weighted colour, excluding that one also
        // reaches the draw without weights.
        std::vector<std::optional<std::uint32_t>> excludes = {std::nullopt, boardColor('V')};
        for (const BoardLevel::Color& colour : level.colors)
            excludes.push_back(colour.color);
        for (const std::optional<std::uint32_t>& exclude : excludes)
            for (std::uint64_t seed = 1; seed <= 20; ++seed) {
                const std::uint32_t* ex = exclude ? &*exclude : nullptr;
                // The board and the walk draw from the same shared generator, so it is seeded anew
                // before each series. Without the second seeding the walk would go on where the
                // board stopped, and the two series could not be compared.
                Config::getInstance()->seed(seed);
                std::vector<int> drawn, expected;
                for (int n = 0; n < 50; ++n)
                    drawn.push_back(h.board.getColorIndex(ex));
                Config::getInstance()->seed(seed);
                for (int n = 0; n < 50; ++n)
                    expected.push_back(walk(level, ex));
                ASSERT_EQ(drawn, expected) << c.name << ", seed " << seed;
            }
    }
}
