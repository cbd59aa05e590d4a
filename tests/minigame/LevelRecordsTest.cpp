// What the level model keeps and answers beyond reading its rows: unlock costs, lost tries,
// bonus turns, stars per category, the stored columns, buying turns for a level play; the boost
// stocks; the goals a play collects. Run against the hub's settings on a temporary database.
#include "MinigameStage.h"

#include "economy/Economy.h"
#include "minigame/LevelGoals.h"
#include "minigame/LevelPlay.h"

namespace {

class LevelRecords : public MinigameStage {
protected:
    void SetUp() override {
        MinigameStage::SetUp();
        // The first number is the currency the player starts with. The purchase tests below count
        // from these 10, at a price of 4 for five turns.
        settingsRow(
            10, 3, "turns_buy_amount = 5, turns_buy_price = 4, bonusturns_active = 1, bonusturns_amount = 5");
        // Category 3 is given no levels below, which serves the test of an empty category.
        run("INSERT INTO gamecategories (id, name, type) VALUES (1, 'A', 'stars'), (2, 'B', 'pct'), (3, 'C', "
            "'stars')");
        // Levels 1 and 2 go to category 1, levels 3 and 4 to category 2. The maximum of 197 for
        // level 4 brings category 2 to 200 stars, so that one missing star is half a percent.
        for (int id = 1; id <= 4; ++id)
            run("INSERT INTO gamelevels (id, category_id, sort, stars_max, turns_max) VALUES (?, ?, ?, ?, "
                "'{\"1\":{\"round\":\"0\",\"value\":\"20\"}}')",
                {id, id <= 2 ? 1 : 2, id, id == 4 ? 197 : 3});
        // Two rows share the type 'key' on purpose: finding by type must choose one of them, and
        // saving must not touch the other.
        run("INSERT INTO gameboosts (id, type, amount) VALUES (1, 'key', 2), (2, 'eraser', 0), (3, 'key', "
            "9)");
        start();
    }
    GamelevelsModel* model() const { return app->gamelevelsModel(); }
    // The level's play under way, with the turns its record has used.
    std::shared_ptr<LevelPlay> playOf(Level& level) const {
        // Resume keeps the turns_current a test has put in the record, where a fresh play would
        // set it back to 0. The play is shared because a purchase may have to wait for currency
        // after the test's call has returned.
        auto play = std::make_shared<LevelPlay>(level, model()->getTurnsMax(level), LevelPlay::Begin::Resume);
        play->start();
        return play;
    }
};

TEST_F(LevelRecords, UnlockingAStarCostsLessWithEveryLostTryOnceItIsOffered) {
    // Pairs of lost tries and expected cost. Below three tries the unlock is not offered, shown as
    // -1; from then on the cost is 10 less the tries, so 3 tries cost 7 and 9 cost 1, and it stops
    // at 0 instead of going negative.
    const std::pair<int, int> cases[] = {{0, -1}, {2, -1}, {3, 7}, {9, 1}, {10, 0}, {15, 0}};
    for (const auto& [tries, cost] : cases) {
        level(1)->unlock_tries = tries;
        EXPECT_EQ(model()->getUnlockCost(*level(1)), cost) << tries;
    }
}

TEST_F(LevelRecords, BonusTurnsGrowWithEveryGrantAndReplaceTheHeldOnes) {
    Level& l = *level(1);
    l.bonusturns = 10;
    l.bonusturns_count = 2;
    // Two grants of five stand at 10, so the third is 15. It takes the place of the held 10 and is
    // not added to it, which would make 25.
    EXPECT_EQ(model()->getNextBonusturn(l), 15);
    model()->setBonusturns(l);
    EXPECT_EQ(l.bonusturns, 15);
    EXPECT_EQ(l.bonusturns_count, 3);
    // The level's 20 turns and the 15 bonus turns; passing false leaves the bonus out.
    EXPECT_EQ(model()->getTurnsMax(l), 35);
    EXPECT_EQ(model()->getTurnsMax(l, false), 20);
    EXPECT_EQ(value("SELECT bonusturns || '/' || bonusturns_count FROM gamelevels WHERE id = 1"), "15/3");
    // With the setting off the next grant is 0, and setBonusturns leaves the held 15 alone instead
    // of overwriting them with that 0.
    app->settingsModel()->setSetting("bonusturns_active", 0);
    EXPECT_EQ(model()->getNextBonusturn(l), 0);
    model()->setBonusturns(l);
    EXPECT_EQ(l.bonusturns, 15) << "switched off, nothing is granted";
}

TEST_F(LevelRecords, AWinAddsAStarUpToTheMaximumAndClearsTriesAndBonusTurns) {
    Level& l = *level(2);
    // Already the level's maximum, so the win has no star to add and the count must stay at 3.
    l.stars_earned = 3;
    l.unlock_tries = 4;
    l.bonusturns = 10;
    l.bonusturns_count = 2;
    model()->saveEarnedStar(2);
    EXPECT_EQ(l.stars_earned, 3);
    EXPECT_EQ(l.unlock_tries, 0);
    EXPECT_EQ(l.bonusturns, 0);
    // Only the turns are cleared. The number of grants stays.
    EXPECT_EQ(l.bonusturns_count, 2);
    EXPECT_EQ(
        value("SELECT stars_earned || '/' || unlock_tries || '/' || bonusturns FROM gamelevels WHERE id = 2"),
        "3/0/0");
    // What the savegame reads follows the stored columns.
    for (const DBRow& row : model()->rows())
        if (row.value("id").toInt() == 2) {
            EXPECT_EQ(row.value("stars_earned").toInt(), 3);
        }
}

TEST_F(LevelRecords, StarsOfACategoryAndItsShare) {
    // The stars are set on the levels in memory without saving, so the sums below come from the
    // model's records and not from the table.
    level(1)->stars_earned = 2;
    level(2)->stars_earned = 1;
    level(3)->stars_earned = 2;
    level(4)->stars_earned = 197;
    EXPECT_EQ(model()->countEarnedStarsByCatId(1), 3);
    // Levels 1 and 2 allow three stars each, and 3 earned of 6 make the 50 percent below.
    EXPECT_EQ(model()->countMaxStarsByCatId(1), 6);
    EXPECT_EQ(model()->getEarnedStarPctByCatId(1), 50);
    // 199 of 200 rounds to 100: the category's reward is ready.
    EXPECT_EQ(model()->getEarnedStarPctByCatId(2), 100);
    // Readiness follows the rounded share, so the reward opens at 199 stars, one short of the
    // maximum.
    EXPECT_TRUE(model()->isCatRewardReady(2));
    EXPECT_EQ(model()->getEarnedStarPctByCatId(3), 0) << "no levels";
    // One star's worth is 100 divided by the category's maximum, which is infinite for a category
    // without levels. Code that uses the worth has to expect that, while the share above answers a
    // plain 0.
    EXPECT_TRUE(std::isinf(model()->getStarPctWorth(3)));
    EXPECT_DOUBLE_EQ(model()->getStarPctWorth(1), 100.0 / 6);
    EXPECT_EQ(model()->getLevelWins(level(1)), 1);
    // A null level is allowed and counts no wins.
    EXPECT_EQ(model()->getLevelWins(nullptr), 0);
}

TEST_F(LevelRecords, StoringTakesOnlyTheTablesColumns) {
    Level& l = *level(1);
    l.playingfield_current = QStringLiteral("[[\"1\"]]");
    // The map decides what is stored: its keys name the columns, and a value changed in the level
    // alone does not reach the table through this call.
    model()->saveLevel(l, {{"playingfield_current", l.playingfield_current}, {"popup_shown", 1}});
    EXPECT_EQ(value("SELECT playingfield_current || '/' || popup_shown FROM gamelevels WHERE id = 1"),
              "[[\"1\"]]/1");
    // An empty QVariant clears the column, which then reads back as "null".
    model()->saveLevel(l, {{"playingfield_current", QVariant()}});
    EXPECT_EQ(value("SELECT playingfield_current FROM gamelevels WHERE id = 1"), "null");
    // One key is not a column of the table, so the whole call is refused, together with the valid
    // unlock_tries beside it, which stays at 0.
    model()->saveLevel(l, {{"popup_shown = 0; DROP TABLE gamelevels; --", 1}, {"unlock_tries", 5}});
    EXPECT_EQ(value("SELECT unlock_tries FROM gamelevels WHERE id = 1"), "0")
        << "nothing of a refused call is stored";
}

TEST_F(LevelRecords, BoughtTurnsArePaidAndNeverTakeTheTurnsUsedBelowNone) {
    Level& l = *level(1);
    l.turns_current = 3;
    model()->beginPlay();
    // The dialog is replaced by a function that answers at once, so the whole purchase runs inside
    // buyTurns. "purchase" is the word that buys.
    model()->setBuyTurnsDialog([](int, GamelevelsModel::BuyTurnsAnswer answer) { answer("purchase"); });
    int restored = 0;
    model()->addEventListener(GamelevelsModel::GAME_RESTORED, [&](const display::Event&) { ++restored; });
    std::vector<bool> answers;
    model()->buyTurns(playOf(l), [&](bool added) { answers.push_back(added); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Three used less five bought would be -2; the record stops at 0.
    EXPECT_EQ(l.turns_current, 0) << "five turns back of three used";
    EXPECT_EQ(setting("currency"), 6);
    EXPECT_EQ(restored, 1);
    // This counts purchases, not turns: one purchase of five turns makes 1.
    EXPECT_EQ(model()->buyturns(), 1);
}

// The server's offer of turns is all that is sold: without one (none set, no turns, or turns for
// nothing) no question is asked and the level is lost at once, also when the offer goes while a
// purchase waits for currency.
TEST_F(LevelRecords, WithoutAnOfferOfTurnsNothingIsAskedAndTheLevelEndsAtOnce) {
    struct Case {
        const char* name;
        int amount, price;
        bool asked;
    };
    // An offer needs both an amount and a price above zero; a zero or negative value in either one
    // means nothing is for sale.
    const Case cases[] = {
        {"an offer", 5, 4, true},  {"none set", 0, 0, false},          {"turns for nothing", 5, 0, false},
        {"no turns", 0, 4, false}, {"a negative price", 5, -4, false},
    };
    Level& l = *level(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->settingsModel()->setSetting("turns_buy_amount", c.amount);
        app->settingsModel()->setSetting("turns_buy_price", c.price);
        model()->beginPlay();
        // All 20 turns of the level are used, the state in which turns are offered.
        l.turns_current = 20;
        int asked = 0;
        model()->setBuyTurnsDialog([&asked](int, GamelevelsModel::BuyTurnsAnswer answer) {
            ++asked;
            answer("cancelled");
        });
        std::vector<bool> answers;
        model()->buyTurns(playOf(l), [&](bool added) { answers.push_back(added); });
        // The answer is false in each row, but for different reasons: the real offer is asked
        // about and cancelled, the others are turned down without a question. Only this count
        // tells them apart.
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_EQ(l.turns_current, 20);
        EXPECT_EQ(model()->buyturns(), 0);
        EXPECT_EQ(setting("currency"), 10);
    }

    // The offer is withdrawn while the purchase waits for currency: the retry buys nothing.
    app->settingsModel()->setSetting("turns_buy_amount", 5);
    // More than the 10 in hand, so the purchase cannot be paid and is kept pending until currency
    // comes in.
    app->settingsModel()->setSetting("turns_buy_price", 40);
    model()->beginPlay();
    model()->setBuyTurnsDialog([](int, GamelevelsModel::BuyTurnsAnswer answer) { answer("purchase"); });
    std::vector<bool> answers;
    model()->buyTurns(playOf(l), [&](bool added) { answers.push_back(added); });
    ASSERT_EQ(app->economy().pendingPurchases().size(), 1);
    app->hidePopup();
    // The price goes before the currency arrives. In the other order the retry could still find
    // the offer it was waiting for.
    app->settingsModel()->setSetting("turns_buy_price", 0);
    // This makes 50, enough for the old price of 40, so only the withdrawn offer can stop the
    // purchase.
    app->changeCurrency(40);
    // The retry comes a fixed delay after the currency changes; the extra millisecond carries the
    // clock past it.
    advance(1 + GamelevelsModel::RETRY_BUYTURNS_MS);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(setting("currency"), 50) << "nothing paid";
    EXPECT_EQ(l.turns_current, 20);
}

TEST_F(LevelRecords, EveryBuyTurnsQuestionIsAnsweredOnceAndAnEndedPlayAnswersNothing) {
    Level& l = *level(1);
    model()->beginPlay();
    // Keeps the answer function after buyTurns has returned, so the test can answer twice, or
    // after the play has ended.
    GamelevelsModel::BuyTurnsAnswer held;
    model()->setBuyTurnsDialog(
        [&held](int, GamelevelsModel::BuyTurnsAnswer answer) { held = std::move(answer); });
    std::vector<bool> answers;
    model()->buyTurns(playOf(l), [&](bool added) { answers.push_back(added); });
    held("cancelled");
    held("purchase"); // a second tap of the same dialog
    EXPECT_EQ(answers, std::vector<bool>{false});
    // A question of a play that ended is not answered, and its late answer buys nothing.
    model()->buyTurns(playOf(l), [&](bool added) { answers.push_back(added); });
    // Ending the play drops the open question: its callback is not called, not even with false,
    // and the number of answers stays at 1.
    model()->endPlay();
    held("purchase");
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(model()->buyturns(), 0);
    // Without a dialog the answer is no.
    model()->beginPlay();
    // Nobody can be asked, so the callback gets false at once instead of leaving the level
    // waiting.
    model()->setBuyTurnsDialog(nullptr);
    model()->buyTurns(playOf(l), [&](bool added) { answers.push_back(added); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

TEST_F(LevelRecords, BoostStocksAreFoundByTypeAndStoredByRow) {
    GameboostsModel* boosts = app->gameboostsModel();
    ASSERT_EQ(boosts->boosts().size(), 3);
    // The pointer leads to the model's own record: the amount set through it below shows up in
    // boosts()[0] without a reload.
    GameboostsModel::Boost* key = boosts->getBoostByType("key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->id, 1) << "the lower id of two rows of one type";
    EXPECT_EQ(boosts->getBoostByType("bomb"), nullptr);
    key->amount = 4;
    // The row is chosen by the boost's id and not by its type, so the other 'key' row keeps its 9.
    boosts->saveBoost(*key, {{"amount", 4}, {"type", "key"}});
    EXPECT_EQ(value("SELECT type || '/' || amount FROM gameboosts WHERE id = 1"), "key/4");
    EXPECT_EQ(value("SELECT amount FROM gameboosts WHERE id = 3"), "9");
    EXPECT_EQ(boosts->boosts()[0].amount, 4);
    // The id is no column to be stored, so the row cannot be moved to another id.
    boosts->saveBoost(*key, {{"id", 7}});
    EXPECT_EQ(value("SELECT COUNT(*) FROM gameboosts WHERE id = 7"), "0");
    int changed = 0;
    // The listener is added after the saves, so it counts the one dispatch below and nothing
    // before it.
    boosts->addEventListener(GameboostsModel::BOOST_CHANGED, [&](const display::Event&) { ++changed; });
    boosts->dispatchBoostChange();
    EXPECT_EQ(changed, 1);
}

TEST(LevelGoalsCount, EachEntryGoesToTheFirstOpenGoalThatMatchesIt) {
    // Goals 0 and 1 ask for the same colour, one as "bonusblock" and one as "block", and a block
    // entry matches both. The ice goal has colour 0, which takes ice of any colour.
    const QList<Level::Goal> goals{
        {0x437DC0, 2, QStringLiteral("bonusblock")},
        {0x437DC0, 3, QStringLiteral("block")},
        {0, 1, QStringLiteral("ice")},
        {0x437DC0, 5, QStringLiteral("lock")},
    };
    LevelGoals counts(goals);
    auto entry = [](ResolveEntry::Kind kind, std::uint32_t color = 0) {
        ResolveEntry e;
        e.kind = kind;
        e.color = color;
        return e;
    };
    using K = ResolveEntry::Kind;
    struct Case {
        ResolveEntry entry;
        int goal;
    };
    // The order of the rows matters, since all of them count into the same goals. Two blues fill
    // goal 0, the next three fill goal 1, and the sixth finds both full and goes to goal 0, past
    // its amount.
    const Case cases[] = {
        {entry(K::Block, 0x437DC0), 0},
        {entry(K::Block, 0x437DC0), 0},
        {entry(K::Block, 0x437DC0), 1}, // the first is full: the next open one of the colour
        {entry(K::Block, 0x437DC0), 1},
        {entry(K::Block, 0x437DC0), 1},
        {entry(K::Block, 0x437DC0), 0}, // all full: the first that matches
        {entry(K::Block, 0x46C17D), -1},
        {entry(K::Ice, 0x46C17D), 2},
        {entry(K::Lock), 3},
        {entry(K::Cross), -1},
        {entry(K::Water), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(counts.incrGoal(c.entry), c.goal);
    // Three of a goal of two: a count is not capped at the amount, so code that shows progress has
    // to limit it itself.
    EXPECT_EQ(counts.count(0), 3);
    EXPECT_EQ(counts.count(1), 3) << "two goals of one colour both fill";
    EXPECT_FALSE(counts.checkGoalState()) << "ice and lock are still open";
    // The table counted one lock, and these four bring goal 3 to its five, the last amount still
    // missing.
    for (int i = 0; i < 4; ++i)
        counts.incrGoal(entry(K::Lock));
    EXPECT_TRUE(counts.checkGoalState()) << "a level with two goals of one colour can be won";
    EXPECT_TRUE(LevelGoals().checkGoalState()) << "a level without goals has reached them all";
}

} // namespace
