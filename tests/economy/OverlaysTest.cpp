// The lives overlay with its heart packs and the currency overlay with its video, on the
// offscreen stage: what they show, what a tap buys or plays, what closing them does to the
// purchases that wait for currency, and how they look.
#include "EconomyStage.h"

#include "core/MyAssetManager.h"
#include "economyview/LifesOverlay.h"
#include "economyview/LifesOverlayEntry.h"
#include "economyview/PaymentOverlay.h"
#include "economyview/PaymentOverlayCloseButton.h"
#include "economyview/PaymentOverlayEntryAd.h"
#include "frame/LoadingView.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

#include <QDateTime>

namespace {

using testsupport::AdvertScript;
using viewsupport::lang;

// Helpers that open an overlay through the app and step the stage's time until it has arrived, so
// that a test can read positions and tap at once. The app keeps the overlay; the returned pointer
// is only for looking at it.
class OverlaysTest : public EconomyStage {
protected:
    // The order matters: advance(0) starts the loading, settle() lets it finish, and only then
    // does the second advance carry the slide-in to its end. The result is null when the app holds
    // no lives overlay, so callers assert it first.
    LifesOverlay* openLives() {
        app->showLifesOverlay();
        advance(0); // the pictures are loaded first
        settle();
        advance(1000); // in, all of it
        return dynamic_cast<LifesOverlay*>(app->lifesOverlay());
    }
    // The same steps as openLives(), for the currency overlay.
    PaymentOverlay* openPayment() {
        app->showPaymentOverlay();
        advance(0);
        settle();
        advance(1000);
        return dynamic_cast<PaymentOverlay*>(app->paymentOverlay());
    }
    // A loading view that was never created counts as not shown.
    bool loadingShown() const { return app->loadingView() && app->loadingView()->visible(); }
    // The overlay has slid away and is invisible.
    static bool gone(const PurchaseOverlay* o) { return o && !o->visible(); }
    // Gives the key back when the popup shows that key's text, otherwise an empty string, so a
    // failed comparison names the key that was expected.
    QString popupKeyShown(const char* key) const {
        return popupShown() == lang(QString::fromLatin1(key)) ? key : "";
    }

    // Four heart packs and one key that the lives overlay has to leave out. The last two packs
    // share sort 3, so only their prices 18 and 30 decide which comes first.
    void heartPacks() {
        offers({offer("herzen", 1, 1, 5), offer("herzen", 2, 3, 12), offer("herzen", 3, 5, 18),
                offer("herzen", 3, 10, 30), offer("boost_key", 1, 1, 8)});
    }
};

TEST_F(OverlaysTest, TheLivesOverlayListsTheHeartPacksThreeToARow) {
    start();
    heartPacks();
    LifesOverlay* overlay = openLives();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->visible());
    EXPECT_FALSE(loadingShown());
    const QList<LifesOverlayEntry*>& tiles = overlay->entries();
    ASSERT_EQ(tiles.size(), 4) << "hearts only";
    // The text has a singular and a plural form: quantity 1 takes "x Herz", quantity 3 takes "x
    // Herzen", and the number replaces the x.
    EXPECT_EQ(tiles[0]->upperLine()->text(), viewsupport::replaceFirst(lang("x Herz"), "1"));
    EXPECT_EQ(tiles[1]->upperLine()->text(), viewsupport::replaceFirst(lang("x Herzen"), "3"));
    EXPECT_EQ(tiles[0]->lowerLine()->text(), "5 DuzE");
    EXPECT_EQ(tiles[2]->item().price, 18) << "by sort, then price";
    EXPECT_EQ(tiles[3]->item().price, 30);
    // The picture follows the sort, not the place in the list: the fourth tile has sort 3 and so
    // shows pay8.
    EXPECT_EQ(tiles[3]->picture()->texture(), MyAssetManager::getInstance()->getTexture("pay8"));
    // A full row of three, then one tile below the first.
    const QRectF a = tiles[0]->getBounds(nullptr), b = tiles[1]->getBounds(nullptr),
                 c = tiles[2]->getBounds(nullptr), d = tiles[3]->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(a.top(), c.top());
    // The gap is 15 both between neighbours and between rows. The fourth tile starts at the left
    // edge of the first, so an incomplete row is not centred.
    EXPECT_NEAR(b.left() - a.right(), 15, 0.01);
    EXPECT_NEAR(d.left(), a.left(), 0.01);
    EXPECT_NEAR(d.top() - a.bottom(), 15, 0.01);
    EXPECT_NEAR((a.left() + c.right()) / 2, 320, 0.5) << "centred";
    EXPECT_GT(overlay->spacer()->getBounds(nullptr).top(), d.bottom() - 1) << "room below the last row";
    screenshot("lives_overlay");
}

// Buying with exactly the price leaves 0; one unit short asks and queues the pack; a free pack
// costs nothing; each tap hides the overlay.
TEST_F(OverlaysTest, AHeartPackIsBoughtOrQueuedAndTheOverlayHides) {
    struct Case {
        const char* name;
        int price, held;
        bool bought;
    };
    const Case cases[] = {
        {"exactly the price", 12, 12, true},
        {"one short", 12, 11, false},
        {"free", 0, 0, true},
    };
    startServer();
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offers({offer("herzen", 1, 3, c.price)});
        // The case that is one short leaves its question open, so it is closed before the next
        // case starts.
        app->hidePopup();
        setSetting("currency", c.held);
        // The lives start at their maximum of 5, so the three bought ones show that a purchase is
        // not capped: 5 + 3 = 8.
        setSetting("lifes", 5);
        setSetting("lifes_max", 5);
        // Cleared per case, because the free pack must report one purchase of its own, apart from
        // the one reported by the first case.
        server->clearRequests();
        LifesOverlay* overlay = openLives();
        ASSERT_TRUE(overlay && overlay->entries().size() == 1);
        tap(overlay->entries()[0]);
        advance(300);
        EXPECT_TRUE(gone(overlay));
        // The events are read from what the server received, so the requests have to arrive first.
        waitForServer();
        if (c.bought) {
            EXPECT_EQ(setting("currency"), c.held - c.price);
            EXPECT_EQ(setting("lifes"), 8) << "above the maximum";
            ASSERT_EQ(events("hearts_bought").size(), 1);
            EXPECT_EQ(events("hearts_bought")[0],
                      (QJsonObject{{"kind", "hearts_bought"}, {"heart_amount", 3}, {"price", c.price}}));
            EXPECT_TRUE(app->economy().pendingPurchases().isEmpty());
        } else {
            // Nothing is taken in part: at 11 of 12 the balance and the lives stay as they were,
            // and the whole pack is queued at its full price.
            EXPECT_EQ(setting("currency"), c.held);
            EXPECT_EQ(setting("lifes"), 5);
            EXPECT_EQ(popupShown(), "PopupDuze");
            const PendingPurchase* queued = app->getPendingPurchase("hearts");
            ASSERT_TRUE(queued);
            EXPECT_EQ(queued->amount, 3);
            EXPECT_EQ(queued->price, 12);
            // A queued heart pack carries no callback, so nobody is told when it is bought or
            // dropped.
            EXPECT_FALSE(queued->cb);
            // Empties the queue, since the free case after this one expects no purchase to be
            // waiting.
            app->resolvePendingPurchases(false);
        }
    }
}

TEST_F(OverlaysTest, ClosingTheLivesOverlayKeepsThePendingPurchasesAndATapAfterADragBuysNothing) {
    start();
    heartPacks();
    // 100 covers any of the packs, so a drag mistaken for a tap would show up as a lower balance:
    // the first tile alone would take 5.
    setSetting("currency", 100);
    QList<bool> waiting;
    app->addPendingPurchase("turns", 5, 20, [&](bool ok) { waiting << ok; });
    LifesOverlay* overlay = openLives();
    ASSERT_TRUE(overlay);
    // A drag that starts on a tile scrolls the list and buys nothing.
    const QPointF from = overlay->entries()[0]->getBounds(nullptr).center();
    // The finger moves in two steps and is lifted 120 below its start, so the touch that began on
    // the tile ends as a scroll.
    stage()->injectTouch(display::TouchPhase::Began, from);
    stage()->injectTouch(display::TouchPhase::Moved, from + QPointF(0, 40));
    stage()->injectTouch(display::TouchPhase::Moved, from + QPointF(0, 120));
    stage()->injectTouch(display::TouchPhase::Ended, from + QPointF(0, 120));
    settle();
    EXPECT_EQ(setting("currency"), 100);
    EXPECT_TRUE(overlay->visible());

    tap(overlay->closeButton());
    advance(300);
    EXPECT_TRUE(gone(overlay));
    // The callback has not been called at all, neither with true nor with false: closing this
    // overlay leaves the queue alone, unlike closing the currency overlay.
    EXPECT_TRUE(waiting.isEmpty());
    EXPECT_EQ(app->economy().pendingPurchases().size(), 1);

    // The backdrop above the panel closes it too.
    overlay = openLives();
    stage()->tap(QPointF(100, 10));
    advance(300);
    EXPECT_TRUE(gone(overlay));
    EXPECT_EQ(app->economy().pendingPurchases().size(), 1);
}

TEST_F(OverlaysTest, WithoutHeartPacksTheLivesOverlayStaysInvisibleAndOpeningTwiceLeavesOne) {
    start();
    // The list is not empty, but it has no hearts. The overlay then exists without being shown,
    // and the loading view must not stay up over the game.
    offers({offer("boost_bomb", 1, 1, 8)});
    LifesOverlay* overlay = openLives();
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->visible());
    EXPECT_FALSE(loadingShown());

    heartPacks();
    // Both calls come before any time passes, so the second one arrives while the first overlay is
    // still loading.
    app->showLifesOverlay();
    app->showLifesOverlay();
    advance(0);
    settle();
    // Counted on the layer itself, because lifesOverlay() gives one overlay even if another were
    // left behind.
    int overlays = 0;
    for (int i = 0; i < app->middleLayer()->numChildren(); ++i)
        if (dynamic_cast<LifesOverlay*>(app->middleLayer()->getChildAt(i))) ++overlays;
    EXPECT_EQ(overlays, 1);
    auto* latest = dynamic_cast<LifesOverlay*>(app->lifesOverlay());
    ASSERT_TRUE(latest);
    // Two answers filling the same overlay would give 8 tiles.
    EXPECT_EQ(latest->entries().size(), 4) << "filled once";
}

// The currency overlay's video tile: shown only when the daily video is on, adverts are on and a
// video is ready (or offered anyway); its counts; what its tap answers.
TEST_F(OverlaysTest, TheVideoTileIsOfferedOnlyWhenAVideoCanBeWatched) {
    // adDuze is the reward, and 0 switches the currency video off. With noad at 1 the tile is
    // offered even when no video is ready.
    struct Case {
        const char* name;
        int adDuze;
        bool adverts, ready;
        int noad;
        bool offered;
    };
    // The case with adverts off has a ready video and noad at 1, which shows that neither of them
    // overrides the switch. The last two cases differ in noad alone.
    const Case cases[] = {
        {"a video ready", 5, true, true, 0, true},
        {"no currency video", 0, true, true, 0, false},
        {"adverts off", 5, false, true, 1, false},
        {"none ready", 5, true, false, 0, false},
        {"none ready, offered anyway", 5, true, false, 1, true},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSetting("ad_duze", c.adDuze);
        setSetting("ad_duze_noad", c.noad);
        if (c.adverts) {
            // noFill() scripts adverts that have no video ready; the default script has one.
            installAdverts(c.ready ? AdvertScript{} : noFill());
        } else {
            setSetting("ads_ironsource_active", 0);
        }
        // Asked before the overlay opens: the question and the tile have to agree, or the player
        // would be sent to an overlay without a video.
        EXPECT_EQ(PaymentOverlay::hasOffer(), c.offered) << "what the missing-currency question asks";
        PaymentOverlay* overlay = openPayment();
        ASSERT_TRUE(overlay);
        EXPECT_TRUE(overlay->visible()) << "with or without the tile";
        EXPECT_EQ(overlay->videoTile() != nullptr, c.offered);
        EXPECT_FALSE(loadingShown());
        // Without the tile a line says that nothing is on offer, inside the panel.
        ASSERT_EQ(overlay->emptyLine() != nullptr, !c.offered);
        if (!c.offered) {
            EXPECT_EQ(overlay->emptyLine()->text(), lang("duze_nooffer"));
            EXPECT_NE(overlay->emptyLine()->text(), "duze_nooffer") << "the text is shipped";
            const QRectF line = overlay->emptyLine()->getBounds(nullptr);
            EXPECT_TRUE(overlay->panel()->getBounds(nullptr).contains(line));
            EXPECT_GT(line.height(), 0);
            // Three cases have no tile; the picture is taken in just one of them.
            if (c.adDuze == 0) screenshot("currency_overlay_empty");
        }
    }
}

TEST_F(OverlaysTest, TheVideoTileCountsTheDaysVideos) {
    start();
    installAdverts();
    setSetting("ad_duze", 5);
    struct Case {
        int reward, limit, count;
        QString upper, lower;
    };
    // %s1 takes the reward and %s2 is cut out. The plural text is used for 5, the singular one for
    // 1.
    const QString plural = lang("ad_duze_plural").replace("%s1", "5").remove("%s2");
    // With a limit the lower line counts, as in "2/5" for two videos of five. Limit 0 means no
    // limit, so there is nothing to count and both lines show the same text. At 3 of 3 the tile
    // stays and says that the limit is reached.
    const QList<Case> cases{
        {5, 5, 2, plural, "2/5"},
        {1, 0, 0, lang("ad_duze").replace("%s1", "1").remove("%s2"),
         lang("ad_duze").replace("%s1", "1").remove("%s2")},
        {5, 3, 3, plural, lang("ad_duze_limitreached")},
    };
    for (const Case& c : cases) {
        setSetting("ad_duze", c.reward);
        setSetting("ad_duze_limit", c.limit);
        setSetting("ad_duze_count", c.count);
        PaymentOverlay* overlay = openPayment();
        ASSERT_TRUE(overlay && overlay->videoTile());
        EXPECT_EQ(overlay->videoTile()->upperLine()->text(), c.upper);
        EXPECT_EQ(overlay->videoTile()->lowerLine()->text(), c.lower);
        EXPECT_EQ(overlay->videoTile()->adCount(), c.count);
    }
    // The first opening on a new day starts the count again before the tile reads it.
    setSetting("ad_duze_latest", "2026-12-31");
    PaymentOverlay* overlay = openPayment();
    ASSERT_TRUE(overlay && overlay->videoTile());
    EXPECT_EQ(overlay->videoTile()->adCount(), 0);
    EXPECT_EQ(overlay->videoTile()->lowerLine()->text(), "0/3");
    // Opening also stores the current day, taken from the game's clock, so that another opening on
    // the same day does not reset the count again.
    EXPECT_EQ(app->settingsModel()->getSettingString("ad_duze_latest"),
              QDateTime::fromMSecsSinceEpoch(timekeeping::Clock::instance().now()).toString("yyyy-MM-dd"));
    screenshot("currency_overlay");
}

TEST_F(OverlaysTest, AVideoTapThatCannotPlayAnswersAndKeepsTheOverlay) {
    start();
    setSetting("ad_duze", 5);
    // Without this the tile would be missing in the cases where no video is ready, and there would
    // be nothing to tap.
    setSetting("ad_duze_noad", 1);
    // Ready for the tile's own look, gone by the time the hub would start it.
    AdvertScript expires;
    // The video reports itself as loaded for one look only. The tile uses that look up, and the
    // next one finds nothing.
    expires.loadedLooks = 1;
    struct Case {
        const char* name;
        AdvertScript script;
        int limit, count;
        const char* answer;
        bool stays;
    };
    // The first two taps are refused before a video is started, so the overlay stays. The third
    // gets as far as starting one, by which time the overlay has hidden, and the popup is the only
    // answer. Limit 0 with count 0 is not taken for a reached limit.
    const Case cases[] = {
        {"none ready", noFill(), 0, 0, "ads_error_novideo", true},
        {"the day's limit", {}, 3, 3, "ad_duze_limit", true},
        {"the video does not start", expires, 0, 0, "ads_error_notloaded", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->hidePopup();
        installAdverts(c.script);
        setSetting("ad_duze_limit", c.limit);
        setSetting("ad_duze_count", c.count);
        PaymentOverlay* overlay = openPayment();
        ASSERT_TRUE(overlay && overlay->videoTile());
        tap(overlay->videoTile());
        advance(300);
        EXPECT_EQ(popupKeyShown(c.answer), c.answer) << popupShown().toStdString();
        EXPECT_EQ(overlay->visible(), c.stays);
        ASSERT_TRUE(video());
        // The message alone is not enough: no video may have been shown, and the app must not be
        // left believing that one is playing.
        EXPECT_EQ(video()->shows, 0);
        EXPECT_FALSE(app->isAdPlaying());
    }
}

// A successful video with ad_duze 5 while a heart pack of price 4 waits at balance 0: 2.5 s after
// the result the balance is 5, and 1 ms later the pack is bought (balance 1). A video closed
// early, or one that fails to show, grants nothing and leaves the pack waiting.
TEST_F(OverlaysTest, TheVideosRewardBuysThePurchaseThatWaitedForIt) {
    startServer();
    start();
    setSetting("ad_duze", 5);
    setSetting("ad_duze_limit", 3);
    setSetting("ad_duze_count", 0);
    setSetting("currency", 0);
    setSetting("lifes", 1);
    // Two lives for 4, queued without a callback. The same purchase waits through both failed
    // videos and is bought after the third.
    app->addPendingPurchase("hearts", 2, 4);

    // The failures run first, so the purchase, the balance of 0 and the count of 0 are still
    // untouched when the rewarded video starts.
    for (const AdvertScript::Show show : {AdvertScript::Show::ClosedEarly, AdvertScript::Show::FailsToShow}) {
        SCOPED_TRACE(show == AdvertScript::Show::ClosedEarly ? "closed early" : "fails to show");
        AdvertScript script;
        script.show = show;
        installAdverts(script);
        PaymentOverlay* overlay = openPayment();
        ASSERT_TRUE(overlay && overlay->videoTile());
        tap(overlay->videoTile());
        // Set by the tap itself, before any time has passed.
        EXPECT_TRUE(app->isAdPlaying());
        advance(300);
        // Hiding for the video is not the same as closing: the queue is kept, as the check further
        // down shows.
        EXPECT_TRUE(gone(overlay)) << "it hides while the video plays";
        ASSERT_TRUE(video());
        EXPECT_EQ(video()->shows, 1);
        EXPECT_EQ(adverts.layer->latestRequestedType(), "duze");
        // Waits through the dismissal and both delays, then 3 s more. That is longer than the 2.5
        // s before a reward is paid, so one granted by mistake would have arrived by now.
        advance(script.dismissMs + AdvertsAds::CLOSED_DELAY_MS + App::AD_FINISHED_DELAY_MS + 3000);
        EXPECT_EQ(setting("currency"), 0) << "nothing";
        EXPECT_EQ(setting("ad_duze_count"), 0);
        EXPECT_EQ(app->economy().pendingPurchases().size(), 1);
        EXPECT_FALSE(app->isAdPlaying());
    }

    const AdvertScript rewarded;
    installAdverts(rewarded);
    PaymentOverlay* overlay = openPayment();
    ASSERT_TRUE(overlay && overlay->videoTile());
    tap(overlay->videoTile());
    // Stops 1 ms before the result is handled, so that the next step pins down the exact moment.
    advance(rewarded.rewardMs + App::AD_FINISHED_DELAY_MS - 1);
    EXPECT_EQ(setting("ad_duze_count"), 0);
    advance(1);
    EXPECT_EQ(setting("ad_duze_count"), 1) << "counted at once";
    // The count rises with the result but the currency comes later; up to the last millisecond the
    // balance is still 0.
    advance(PaymentOverlay::REWARD_DELAY_MS - 1);
    EXPECT_EQ(setting("currency"), 0);
    advance(1);
    EXPECT_EQ(setting("currency"), 5);
    // At this moment the balance is 5 and the purchase still waits; it is settled in the following
    // millisecond.
    EXPECT_EQ(app->economy().pendingPurchases().size(), 1);
    advance(1);
    // 5 - 4 = 1 for the balance and 1 + 2 = 3 for the lives.
    EXPECT_EQ(setting("currency"), 1);
    EXPECT_EQ(setting("lifes"), 3);
    EXPECT_TRUE(app->economy().pendingPurchases().isEmpty());
    waitForServer();
    // One reward and one purchase over the three videos: the two failed ones reported neither.
    EXPECT_EQ(events("duze_ad").size(), 1);
    EXPECT_EQ(events("duze_ad")[0].value("amount").toInt(), 5);
    EXPECT_EQ(events("hearts_bought").size(), 1);
}

// Someone who closes this overlay has given up on getting currency, so the queue is answered with
// false and emptied, whichever way it is closed.
TEST_F(OverlaysTest, ClosingTheCurrencyOverlayDropsThePurchasesThatWaited) {
    start();
    for (const char* how : {"close button", "backdrop"}) {
        SCOPED_TRACE(how);
        // The callback refers to this list, which lives for one round only, so the purchase has to
        // be answered before the round ends.
        QList<bool> answers;
        app->addPendingPurchase("turns", 5, 20, [&](bool ok) { answers << ok; });
        // A purchase without a callback has to be dropped as well, with nobody to tell.
        app->addPendingPurchase("hearts", 1, 5);
        PaymentOverlay* overlay = openPayment();
        ASSERT_TRUE(overlay && overlay->visible());
        if (QString(how) == "close button")
            tap(overlay->closeButton());
        else
            stage()->tap(QPointF(60, 40));
        advance(300);
        EXPECT_TRUE(gone(overlay));
        // Exactly one answer: the waiting purchase is refused once, not again when the overlay has
        // finished sliding away.
        EXPECT_EQ(answers, QList<bool>{false});
        EXPECT_TRUE(app->economy().pendingPurchases().isEmpty());
    }
}

} // namespace
