// The interstitial advert keeps away from level play: its timer pauses as a level's start dialog
// opens and runs again only after the level is lost for want of turns.
#include "MinigameStage.h"

#include "economy/AdvertsAds.h"
#include "frame/BackButton.h"
#include "support/FakeAdvertLayer.h"

namespace {

// Read as the level's single goal: three blocks of the colour 437dc0. A chain over all three meets
// it in one turn, a chain of two cannot.
constexpr const char* THREE_BLUE = R"([{"color":"437dc0","amount":3,"kind":"block"}])";

enum class End { Win, Cancel, Quit, Loss };

// One way a level can end, with the state the timer must be in afterwards; resumed is compared
// with interstitialRuns() at the end of the test.
struct EndCase {
    const char* name;
    End end;
    bool resumed;
};

// GoogleTest finds this by argument-dependent lookup, so a failing parameter prints its name
// rather than its raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelInterstitial : public MinigameStage, public ::testing::WithParamInterface<EndCase> {
protected:
    // One level of a single turn whose goal is the blue top row; an interstitial every ten minutes.
    void SetUp() override {
        MinigameStage::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the set-up would go on over a half-built stage.
        if (HasFatalFailure()) return;
        settingsRow(20, 3,
                    "turns_buy_amount = 3, turns_buy_price = 5, interstitial_timeout = 600, "
                    "adunit_android = 'i-1'");
        addLevel(1, THREE_BY_THREE, THREE_BLUE, 1);
        start();
        layer = testsupport::installAdvertLayer(app).layer;
    }
    bool interstitialRuns() const { return layer->interstitialTimer().isRunning(); }

    // Null until SetUp has installed the layer, so interstitialRuns() must not be called before
    // that.
    AdvertsAds* layer = nullptr;
};

TEST_P(LevelInterstitial, TheStartDialogPausesItAndOnlyALossForWantOfTurnsResumesIt) {
    ASSERT_TRUE(layer->interstitialTimer().isStarted());
    // This shows the timer running before the level opens; without it, the false expected below
    // could come from a timer that never ran.
    ASSERT_TRUE(interstitialRuns()) << "running from the layer's start";
    page->setLevel(level(1));
    app->addPage(QStringLiteral("Minigame"));
    advance(0);
    EXPECT_FALSE(interstitialRuns()) << "paused as the start dialog opens";

    switch (GetParam().end) {
    case End::Win:
        answerPopup(true);
        // Three blues with the only turn meet the goal of three, so the level is won rather than
        // out of turns.
        drawChain({{0, 0}, {1, 0}, {2, 0}});
        ASSERT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON);
        break;
    case End::Cancel:
        answerPopup(false);
        break;
    // Two popups are answered here: the start dialog, then the one the back button brings up. The
    // game is gone from the page only after the second.
    case End::Quit:
        answerPopup(true);
        tap(page->backButton());
        advance(0);
        answerPopup(true);
        ASSERT_EQ(page->outbreakgame(), nullptr);
        break;
    case End::Loss:
        answerPopup(true);
        drawChain({{0, 0}, {1, 0}}); // two of the three blues: the one turn is gone
        // Running out does not close the level yet: the offer of turns is still open, and refusing
        // it in the next step makes the loss final.
        ASSERT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
        answerPopup(false); // no turns bought
        break;
    }
    // One second lets whatever the end set off finish before the timer is read.
    advance(1000);
    EXPECT_FALSE(page->isPlayOpen());
    EXPECT_EQ(interstitialRuns(), GetParam().resumed);
}

INSTANTIATE_TEST_SUITE_P(Ends, LevelInterstitial,
                         ::testing::Values(EndCase{"won", End::Win, false},
                                           EndCase{"declined at the start", End::Cancel, false},
                                           EndCase{"quit", End::Quit, false},
                                           EndCase{"lost for want of turns", End::Loss, true}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // case names with their spaces cannot serve and each end gets a short
                             // word of its own.
                             switch (info.param.end) {
                             case End::Win:
                                 return std::string("Won");
                             case End::Cancel:
                                 return std::string("Declined");
                             case End::Quit:
                                 return std::string("Quit");
                             case End::Loss:
                                 return std::string("Lost");
                             }
                             return std::string();
                         });

} // namespace
