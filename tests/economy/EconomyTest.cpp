// The economy's rules through the hub on the manual clock: spending with and without enough
// currency, purchases that wait for currency and how they are settled, lives spent, used and
// given back by the server, and boost stocks.
#include "EconomyStage.h"

#include "economyview/LifesOverlay.h"
#include "economyview/PaymentOverlay.h"
#include "economyview/PopupDuze.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/display/TextField.h"

#include <QCoreApplication>
#include <limits>

namespace {

class EconomyTest : public EconomyStage {
protected:
    void startWith(int currency, int lifes = 5, int lifesMax = 5) {
        start();
        setSetting("currency", currency);
        setSetting("lifes", lifes);
        setSetting("lifes_max", lifesMax);
        currencyEvents = 0;
        lifeEvents.clear();
        app->addEventListener(App::CURRENCY_CHANGED, [this](const display::Event&) { ++currencyEvents; });
        app->addEventListener(App::LIFES_CHANGED, [this](const display::Event& e) {
            lifeEvents << e.data.toMap().value("kind").toString();
        });
    }
    void addBoost(int id, const char* type, int amount) {
        run("INSERT INTO gameboosts (id, type, amount) VALUES (?, ?, ?)",
            {id, QString::fromLatin1(type), amount});
    }
    bool duzeAsked(int missing) const {
        auto* view = dynamic_cast<PopupDuze*>(app->popupDuze());
        return popupShown() == "PopupDuze" && view && view->duzeNeeded() == missing;
    }

    int currencyEvents = 0;
    QStringList lifeEvents;
};

TEST_F(EconomyTest, SpendingTakesWhatIsHeldAndNeverMore) {
    struct Case {
        const char* name;
        int held;
        double amount;
        bool silent;
        bool made;
        int after;
        int missingAsked; // 0: no question
    };
    const Case cases[] = {
        {"all of it", 10, -10, false, true, 0, 0},
        {"one more than held", 10, -11, false, false, 10, 1},
        {"short and silent", 10, -11, true, false, 10, 0},
        {"a gain", 10, 5, false, true, 15, 0},
        {"nothing", 10, 0, false, true, 10, 0},
        {"nothing held", 0, -7, false, false, 0, 7},
    };
    startWith(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->hidePopup();
        setSetting("currency", c.held);
        const int before = currencyEvents;
        EXPECT_EQ(app->changeCurrency(c.amount, c.silent), c.made);
        EXPECT_EQ(setting("currency"), c.after);
        EXPECT_EQ(currencyEvents, before + (c.made ? 1 : 0)) << "a refusal announces nothing";
        if (c.missingAsked)
            EXPECT_TRUE(duzeAsked(c.missingAsked));
        else
            EXPECT_NE(popupShown(), "PopupDuze");
    }
    // Not a number: refused, nothing changes.
    setSetting("currency", 10);
    EXPECT_FALSE(app->changeCurrency(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(setting("currency"), 10);
}

// The question says how much is missing; it asks only when the currency overlay has something
// to offer, and otherwise says that nothing can be got now, with its one "Ok".
TEST_F(EconomyTest, TheQuestionsBodySaysHowMuchIsMissingAndAsksOnlyWhenMoreCanBeGot) {
    struct Case {
        const char* name;
        bool offer;
        const char* body;
        const char* shot;
    };
    const Case cases[] = {
        {"nothing on offer", false, "duze_missing_nooffer", "missing_currency_popup_nooffer"},
        {"a video on offer", true, "duze_missing", "missing_currency_popup"},
    };
    startWith(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.offer) offerCurrencyVideo();
        EXPECT_FALSE(app->changeCurrency(-10));
        auto* view = dynamic_cast<PopupDuze*>(app->popupDuze());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->canGetMore(), c.offer);
        EXPECT_EQ(view->body()->text(), viewsupport::replaceFirst(viewsupport::lang(c.body), "7"));
        EXPECT_EQ(view->title()->text(), viewsupport::lang("duze_notenough"));
        EXPECT_NE(view->body()->text(), QString::fromLatin1(c.body)) << "the text is shipped";
        Popup* p = app->popup();
        EXPECT_EQ(p->confirmButton()->parent()->visible(), c.offer) << "a \"Ja\" only with an offer";
        EXPECT_EQ(p->infoButton()->parent()->visible(), !c.offer);
        advance(800);
        screenshot(c.shot);
        app->hidePopup();
        advance(1000);
    }
}

// Offline the currency overlay holds nothing: the shortfall is told, "Ok" drops the purchases
// that waited for currency (their buyers hear false) and no empty overlay opens.
TEST_F(EconomyTest, WithNothingOnOfferTheShortfallIsToldAndThePurchasesThatWaitedAreDropped) {
    startWith(0);
    QList<bool> turns;
    app->addPendingPurchase("turns", 5, 20, [&](bool ok) { turns << ok; });
    EXPECT_FALSE(app->changeCurrency(-10));
    Popup* p = app->popup();
    ASSERT_TRUE(p && p->visible());
    advance(800);
    tap(p->infoButton());
    settle();
    advance(0);
    EXPECT_EQ(turns, QList<bool>{false});
    EXPECT_TRUE(app->economy().pendingPurchases().isEmpty());
    EXPECT_EQ(app->paymentOverlay(), nullptr) << "no sheet with nothing on it";
}

// A heart pack and a key pack queued at 0, a gain that pays only the first: the pack is bought
// silently 1 ms after the gain was announced, the key pack fails without a question, the retry
// of the turns hears true, and the queue is empty.
TEST_F(EconomyTest, APendingPurchaseIsSettledWhenCurrencyArrives) {
    addBoost(1, "key", 1);
    startServer();
    startWith(0, 2, 5);

    QList<bool> turns;
    app->addPendingPurchase("hearts", 3, 4);
    app->addPendingPurchase("key", 2, 5);
    app->addPendingPurchase("turns", 5, 20, [&](bool ok) { turns << ok; });
    EXPECT_TRUE(app->changeCurrency(6));
    EXPECT_EQ(setting("currency"), 6) << "stored and announced first";
    EXPECT_EQ(app->economy().pendingPurchases().size(), 3);
    advance(1);
    EXPECT_TRUE(app->economy().pendingPurchases().isEmpty());
    EXPECT_EQ(setting("currency"), 2);
    EXPECT_EQ(setting("lifes"), 5);
    EXPECT_EQ(lifeEvents.last(), "add");
    EXPECT_EQ(app->gameboostsModel()->getBoostByType("key")->amount, 1) << "not paid, not granted";
    EXPECT_NE(popupShown(), "PopupDuze") << "a settlement asks nothing";
    EXPECT_EQ(turns, QList<bool>{true});
    waitForServer();
    const QList<QJsonObject> bought = events("hearts_bought");
    ASSERT_EQ(bought.size(), 1);
    EXPECT_EQ(bought[0], (QJsonObject{{"kind", "hearts_bought"}, {"heart_amount", 3}, {"price", 4}}));
    EXPECT_TRUE(events("boost_bought").isEmpty());
}

TEST_F(EconomyTest, BoostsBoughtLaterComeFromTheirStock) {
    addBoost(1, "bomb", 1);
    startServer();
    startWith(0);
    app->addPendingPurchase("bomb", 2, 5);
    app->changeCurrency(5);
    advance(1);
    EXPECT_EQ(setting("currency"), 0);
    EXPECT_EQ(app->gameboostsModel()->getBoostByType("bomb")->amount, 3);
    EXPECT_EQ(value("SELECT amount FROM gameboosts WHERE type = 'bomb'"), "3");
    waitForServer();
    ASSERT_EQ(events("boost_bought").size(), 1);
    EXPECT_EQ(
        events("boost_bought")[0],
        (QJsonObject{{"kind", "boost_bought"}, {"boost_kind", "bomb"}, {"boost_amount", 2}, {"price", 5}}));
}

TEST_F(EconomyTest, SayingNoDropsEveryPendingPurchaseAndYesOpensTheCurrencyOverlay) {
    startWith(0);
    offerCurrencyVideo();
    QList<bool> earlier, later;
    app->addPendingPurchase("turns", 5, 20, [&](bool ok) { earlier << ok; });
    EXPECT_FALSE(app->changeCurrency(-10));
    app->addPendingPurchase("skip_level", 1, 10, [&](bool ok) { later << ok; });
    answerPopup(false);
    EXPECT_EQ(earlier, QList<bool>{false});
    EXPECT_EQ(later, QList<bool>{false});
    EXPECT_TRUE(app->economy().pendingPurchases().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // once let go, it goes
    EXPECT_EQ(app->popupDuze(), nullptr) << "the question's view went with it";

    app->addPendingPurchase("hearts", 1, 10);
    EXPECT_FALSE(app->changeCurrency(-10));
    answerPopup(true);
    advance(0);
    ASSERT_TRUE(app->paymentOverlay());
    EXPECT_TRUE(dynamic_cast<PaymentOverlay*>(app->paymentOverlay()));
    EXPECT_EQ(app->economy().pendingPurchases().size(), 1) << "the queue waits for the currency";
}

// A category skip is paid only while the story waits for a category, which then counts as
// reached; a "currency" purchase is settled without a word to its buyer.
TEST_F(EconomyTest, ACategorySkipIsPaidAndReachesItsCategoryAndCurrencyGetsNoAnswer) {
    struct Case {
        const char* name;
        const char* kind;
        bool activeCategory;
        int held;     // when the gain arrives (0: the player declines instead)
        int currency; // afterwards
        int answers;  // callbacks heard
        bool answer;  // the last one
        bool reached; // the category no longer waits
    };
    const Case cases[] = {
        {"a skip paid", "gamecategory_skip", true, 12, 2, 1, true, true},
        {"a skip still short", "gamecategory_skip", true, 8, 8, 1, false, false},
        {"a skip without a category", "gamecategory_skip", false, 12, 12, 1, false, false},
        {"a skip declined", "gamecategory_skip", true, 0, 0, 1, false, false},
        {"currency bought", "currency", true, 12, 12, 0, false, false},
        {"currency declined", "currency", true, 0, 0, 0, false, false},
    };
    // The category's node: the story goes on from it once the category is reached.
    run("INSERT INTO nodes (id, chapter_id, type, status, payload) VALUES (5, 1, 'minigame', 'finished', "
        "'{}')");
    run("INSERT INTO gamecategories (id, name, type, goal, active, unlocked, node_id) VALUES "
        "(1, 'a', 'stars', 3, 0, 1, 5)");
    startWith(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DBRow* category = app->gamecategoriesModel()->getCategoryById(1);
        ASSERT_TRUE(category);
        category->insert("active", c.activeCategory ? 1 : 0);
        setSetting("currency", 0);
        QList<bool> heard;
        app->addPendingPurchase(c.kind, 1, 10, [&](bool ok) { heard << ok; });
        if (c.held > 0) {
            app->changeCurrency(c.held);
            advance(1);
        } else {
            app->resolvePendingPurchases(false);
        }
        EXPECT_TRUE(app->economy().pendingPurchases().isEmpty());
        EXPECT_EQ(setting("currency"), c.currency);
        ASSERT_EQ(heard.size(), c.answers);
        if (c.answers) {
            EXPECT_EQ(heard.last(), c.answer);
        }
        EXPECT_EQ(app->gamecategoriesModel()->getActiveCategory() == nullptr, c.reached || !c.activeCategory);
        EXPECT_NE(popupShown(), "PopupDuze") << "a settlement asks nothing";
    }
}

// A retry that falls short again asks again and queues a new record, which waits for the next
// settlement: the pass that ran the retry does not take it.
TEST_F(EconomyTest, ARetryThatFallsShortWaitsForTheNextSettlement) {
    startWith(0);
    int tries = 0;
    std::function<void(bool)> skip = [&](bool ok) {
        if (!ok) return;
        ++tries;
        if (!app->changeCurrency(-10)) app->addPendingPurchase("skip_level", 1, 10, skip);
    };
    app->addPendingPurchase("skip_level", 1, 10, skip);
    app->addPendingPurchase("turns", 5, 20, {});
    app->changeCurrency(3);
    advance(1);
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(duzeAsked(7));
    ASSERT_EQ(app->economy().pendingPurchases().size(), 1);
    EXPECT_EQ(app->economy().pendingPurchases()[0].kind, "skip_level");
    app->changeCurrency(7);
    advance(1);
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(setting("currency"), 0);
    EXPECT_TRUE(app->economy().pendingPurchases().isEmpty());
}

TEST_F(EconomyTest, LivesAreSpentAndGrantedWithoutACap) {
    startWith(0, 5, 5);
    EXPECT_TRUE(app->changeLifes(0));
    EXPECT_EQ(lifeEvents, QStringList{"sub"});
    EXPECT_TRUE(app->changeLifes(3));
    EXPECT_EQ(setting("lifes"), 8) << "purchases may raise lives above the maximum";
    EXPECT_EQ(lifeEvents.last(), "add");
    EXPECT_TRUE(app->changeLifes(-8));
    EXPECT_EQ(setting("lifes"), 0);
    EXPECT_FALSE(app->changeLifes(-1));
    EXPECT_EQ(setting("lifes"), 0);
    EXPECT_EQ(lifeEvents.size(), 3) << "a refusal announces nothing";
    advance(0);
    ASSERT_TRUE(app->lifesOverlay()) << "where more lives can be bought";
    EXPECT_TRUE(dynamic_cast<LifesOverlay*>(app->lifesOverlay()));
}

// A used life is taken at once and reported; the server's answer gives back the lives that
// regenerated meanwhile, up to the maximum, and never takes away lives held above it. A bad
// answer changes nothing and is logged.
TEST_F(EconomyTest, ALifeUsedIsReportedAndTheServerGivesBackWhatRegenerated) {
    struct Case {
        const char* name;
        int lifes;
        QJsonObject answer;
        int after;
        bool cdStart;
        bool logged;
    };
    const Case cases[] = {
        {"at full lives the countdown starts", 5, {{"new_life", 0}, {"life_cd", 600}}, 4, true, false},
        {"one regenerated", 3, {{"new_life", 1}, {"life_cd", 600}}, 3, false, false},
        {"more than missing fills up to the maximum",
         4,
         {{"new_life", 3}, {"life_cd", 600}},
         5,
         false,
         false},
        {"lives above the maximum stay", 8, {{"new_life", 2}, {"life_cd", 600}}, 7, false, false},
        {"as a text", 3, {{"new_life", "2"}, {"life_cd", "600"}}, 4, false, false},
        {"without a countdown", 3, {{"new_life", 2}}, 2, false, true},
        {"negative", 3, {{"new_life", -2}, {"life_cd", 600}}, 2, false, true},
        {"not a number", 3, {{"new_life", "viele"}, {"life_cd", 600}}, 2, false, true},
    };
    startServer();
    startWith(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        QJsonObject reply = c.answer;
        reply.insert("success", true);
        server->setReply("devices/lifeUsed", testsupport::FakeReply::answer(reply));
        setSetting("lifes", c.lifes);
        lifeEvents.clear();
        const int logsBefore = int(amountRefusals().size());
        app->lifeUsed();
        EXPECT_EQ(setting("lifes"), c.lifes - 1) << "the loss is local at once";
        waitForServer(1, "devices/lifeUsed");
        const auto sent = server->requestsFor("devices/lifeUsed");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].data.toObject(),
                  (QJsonObject{{"cd_start", c.cdStart}, {"current_lifes", c.lifes}, {"lifes_max", 5}}));
        EXPECT_EQ(setting("lifes"), c.after);
        EXPECT_EQ(lifeEvents, QStringList{"sub"});
        EXPECT_EQ(amountRefusals().size() > logsBefore, c.logged);
    }
}

TEST_F(EconomyTest, WithoutLivesNothingIsUsedAndOfflineTheLossStands) {
    startWith(0, 0, 5);
    app->lifeUsed();
    settle();
    EXPECT_TRUE(lifeEvents.isEmpty());
    EXPECT_EQ(setting("lifes"), 0);

    // No server: the answer is a connection error, the loss stands, the counter still hears.
    setSetting("lifes", 3);
    app->lifeUsed();
    settle();
    EXPECT_EQ(setting("lifes"), 2);
    EXPECT_EQ(lifeEvents, QStringList{"sub"});
    EXPECT_TRUE(amountRefusals().isEmpty()) << "a failed request is no bad answer";
}

// Two lives used one after the other are two reports, each answered.
TEST_F(EconomyTest, TwoLivesUsedInQuickSuccessionReachTheServerBoth) {
    startServer();
    startWith(0, 5, 5);
    server->queueReply("devices/lifeUsed",
                       testsupport::FakeReply::success({{"new_life", 0}, {"life_cd", 600}}).afterMs(100));
    server->setReply("devices/lifeUsed",
                     testsupport::FakeReply::success({{"new_life", 1}, {"life_cd", 600}}));
    app->lifeUsed();
    app->lifeUsed();
    EXPECT_EQ(setting("lifes"), 3);
    waitForServer(2, "devices/lifeUsed");
    const auto sent = server->requestsFor("devices/lifeUsed");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].data.toObject().value("current_lifes").toInt(), 5);
    EXPECT_EQ(sent[1].data.toObject().value("current_lifes").toInt(), 4);
    EXPECT_EQ(setting("lifes"), 4) << "the second answer gave one back";
    EXPECT_EQ(lifeEvents, (QStringList{"sub", "sub"}));
}

TEST_F(EconomyTest, BoostStocksNeverGoBelowZero) {
    addBoost(1, "key", 3);
    addBoost(2, "key", 9); // a second row of one type: the first is the stock
    startWith(0);
    int announced = 0;
    app->gameboostsModel()->addEventListener(GameboostsModel::BOOST_CHANGED,
                                             [&](const display::Event&) { ++announced; });
    struct Case {
        const char* type;
        double amount;
        bool made;
        int after;
    };
    const Case cases[] = {
        {"key", -1, true, 2}, {"key", -3, false, 2}, {"key", 2.7, true, 4},
        {"key", -4, true, 0}, {"shot", 1, false, 0},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.amount));
        EXPECT_EQ(app->changeBoostAmount(c.type, c.amount), c.made);
        made += c.made ? 1 : 0;
        if (QString(c.type) == "key") {
            EXPECT_EQ(app->gameboostsModel()->getBoostByType("key")->amount, c.after);
        }
    }
    EXPECT_EQ(announced, made);
    EXPECT_EQ(value("SELECT group_concat(amount) FROM (SELECT amount FROM gameboosts ORDER BY id)"), "0,9");
}

} // namespace
