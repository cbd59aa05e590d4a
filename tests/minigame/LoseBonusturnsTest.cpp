// A lost level with a bonus-turn advert ready: the lose dialog offers the video with what it would
// add, watching it to its reward gives the level its bonus turns for the next try, and the offer
// grows with every grant. Without the advert, or with bonus turns switched off, one "Ok".
#include "MinigameStage.h"

#include "economy/AdvertsAds.h"
#include "minigameview/PopupGoalWrapper.h"
#include "minigameview/PopupLoseWrapper.h"
#include "minigameview/TurnsLeft.h"
#include "support/FakeAdvertLayer.h"

namespace {

class LoseBonusturnsTest : public MinigameStage {
protected:
    void TearDown() override {
        if (app) delete app->advertsService();
        MinigameStage::TearDown();
    }
    // One level of two turns that cannot be won; buying turns is priced out of reach.
    void unwinnableLevel(const char* bonusSettings) {
        settingsRow(0, 5, "turns_buy_amount = 3, turns_buy_price = 50, turns_adview = 0");
        run(QStringLiteral("UPDATE settings SET %1")
                .arg(QString::fromUtf8(bonusSettings))
                .toUtf8()
                .constData());
        addLevel(1, THREE_BY_THREE, MANY_BLUE, 2);
    }
    // The phone's advert layer with adverts on; its one video loads (or never does).
    void adverts(bool fills = true) {
        testsupport::AdvertScript script;
        script.loads = fills;
        ads = testsupport::installAdvertLayer(
            app, QStringLiteral("android"),
            [script](testsupport::FakeAdvertService& s) { s.defaultScript = script; });
        app->settingsModel()->setSetting(QStringLiteral("ads_ironsource_active"), 1);
        advance(script.loadMs + 16);
    }
    // Plays the level until its turns are out, declines buying more, and waits for the lose dialog.
    PopupLoseWrapper* loseLevel() {
        play(1);
        while (game() && game()->gameover().isEmpty())
            drawChain(anyMove());
        EXPECT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
        answerPopup(false); // no turns for currency
        advance(800);
        return openFrameOf<PopupLoseWrapper>();
    }
    QString text(const char* key) const { return app->langModel()->getLang(QString::fromLatin1(key)); }
    static bool shows(PopupLoseWrapper* lose, const char* name) {
        return lose->button(QString::fromLatin1(name))->parent()->visible();
    }

    testsupport::FakeAdvertLayer ads;
};

TEST_F(LoseBonusturnsTest, WatchingTheOfferedVideoGivesTheNextTryItsBonusTurns) {
    unwinnableLevel("bonusturns_active = 1, bonusturns_amount = 5");
    start();
    adverts();
    PopupLoseWrapper* lose = loseLevel();
    ASSERT_NE(lose, nullptr);
    // The bonus section: the heading with the next bonus, the turns without bonus and "+5".
    const QString shown = popupText();
    EXPECT_TRUE(shown.contains(text("lose_bonusturns_popup").replace("%s", "5"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(text("turns") + ": 2\n+5")) << shown.toStdString();
    EXPECT_TRUE(shows(lose, "confirm") && shows(lose, "close"));
    EXPECT_FALSE(shows(lose, "ok"));
    EXPECT_EQ(lose->button("close")->text(), text("Nein Danke"));
    EXPECT_EQ(lose->button("confirm")->text(), text("Anschauen"));
    screenshot("lose_dialog_bonusturns");

    // "Anschauen": the video plays a second later, earns its reward and is dismissed.
    answerPopup(true, 0);
    testsupport::FakeAdvert* video = ads.service->video(Config::getInstance()->adUnitVideo());
    ASSERT_NE(video, nullptr);
    advance(Minigame::AD_START_DELAY_MS + 16);
    EXPECT_EQ(video->shows, 1);
    advance(video->script.dismissMs + App::AD_FINISHED_DELAY_MS + 100);
    EXPECT_EQ(level(1)->bonusturns, 5);
    EXPECT_EQ(level(1)->bonusturns_count, 1);
    EXPECT_EQ(value("SELECT bonusturns || '/' || bonusturns_count FROM gamelevels WHERE id = 1"), "5/1");

    // The next try starts with 2 + 5 turns, and its start dialog says so.
    page->setLevel(level(1));
    app->addPage(QStringLiteral("Minigame"));
    advance(800);
    EXPECT_TRUE(popupText().contains(text("bonuszuege x").replace("%s", "5"))) << popupText().toStdString();
    answerPopup(true);
    EXPECT_EQ(page->play()->levelTurns(), 7);
    EXPECT_EQ(page->turnsLeft()->getRestTurns(), "7");

    // Lost again: the offer asks for another video, now worth 10.
    while (game() && game()->gameover().isEmpty())
        drawChain(anyMove());
    answerPopup(false);
    advance(800);
    ASSERT_TRUE(lose->isOpen());
    EXPECT_TRUE(popupText().contains(text("lose_wantbonusturns").replace("%s", "10")))
        << popupText().toStdString();
    EXPECT_TRUE(popupText().contains(text("turns") + ": 2\n+10")) << popupText().toStdString();
}

// "Nein Danke" keeps the level as it was; a video closed before its reward pays nothing.
TEST_F(LoseBonusturnsTest, NoThanksOrAnUnfinishedVideoGivesNothing) {
    unwinnableLevel("bonusturns_active = 1, bonusturns_amount = 5");
    start();
    adverts();
    ASSERT_NE(loseLevel(), nullptr);
    answerPopup(false);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(level(1)->bonusturns, 0);

    testsupport::FakeAdvert* video = ads.service->video(Config::getInstance()->adUnitVideo());
    ASSERT_NE(video, nullptr);
    video->script.show = testsupport::AdvertScript::Show::ClosedEarly;
    ASSERT_NE(loseLevel(), nullptr);
    answerPopup(true, 0);
    advance(Minigame::AD_START_DELAY_MS + video->script.dismissMs + AdvertsAds::CLOSED_DELAY_MS +
            App::AD_FINISHED_DELAY_MS + 200);
    EXPECT_EQ(video->shows, 1);
    EXPECT_EQ(level(1)->bonusturns, 0);
    EXPECT_EQ(level(1)->bonusturns_count, 0);
}

struct NoOfferCase {
    const char* settings;
    bool fills;
};

class LoseWithoutOffer : public LoseBonusturnsTest, public ::testing::WithParamInterface<NoOfferCase> {};

TEST_P(LoseWithoutOffer, TheDialogHasOneOkAndNoBonusLine) {
    unwinnableLevel(GetParam().settings);
    start();
    adverts(GetParam().fills);
    PopupLoseWrapper* lose = loseLevel();
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(shows(lose, "ok"));
    EXPECT_FALSE(shows(lose, "confirm"));
    EXPECT_FALSE(popupText().contains(text("turns") + ": ")) << popupText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, LoseWithoutOffer,
                         ::testing::Values(NoOfferCase{"bonusturns_active = 0, bonusturns_amount = 5", true},
                                           NoOfferCase{"bonusturns_active = 1, bonusturns_amount = 0", true},
                                           NoOfferCase{"bonusturns_active = 1, bonusturns_amount = 5",
                                                       false}));

} // namespace
