// The episode intro page: its texts by episode, when its start button shows, and where the start
// leads (the first-page walk for episode 1, a video and the next chapter for later ones).
#include "app/AppHubTestSupport.h"

#include "frame/PageBg.h"
#include "frame/PageContent.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/media/VideoView.h"
#include "storyview/Episodeinfo.h"

namespace {

// Tests differ mainly in how far they let time run: the first episode's page is complete as soon
// as it is shown, while a later episode needs the fade to end before its start button appears.
class EpisodeinfoTest : public HubStage {
protected:
    // Day 3 is the number the missing-day test expects back. The tutorial row starts at 0, so a 1
    // read later can only come from the page. Episode 2 gets a title but no description text,
    // which makes its key show through.
    void SetUp() override {
        HubStage::SetUp();
        sql("INSERT INTO tutorials (kind, status) VALUES ('episodeinfo', 0);"
            "UPDATE settings SET current_day = 3;"
            "INSERT INTO texts (identifier, language, text) VALUES ('Episode 1', 'de', 'Episode 1: Die erste "
            "Nacht'),"
            "('episodeinfo_desc', 'de', 'Mara schreibt dir mitten in der Nacht.'),"
            "('Episode 2', 'de', 'Episode 2: Das Fenster'), ('start', 'de', 'Start');");
    }
    // The page joins the layer before it gets its episode. With show = false it keeps its unshown
    // state, so a test can look at the texts and the still transparent pictures.
    Episodeinfo* open(int episode, bool skipBgload = false, bool show = true) {
        auto* page = new Episodeinfo();
        app->bottomLayer()->addChild(page);
        page->setEpisode(episode, std::nullopt, skipBgload);
        if (show) page->show();
        return page;
    }
    // Sends the button's event directly instead of touching the stage, so a press says nothing
    // about whether the button could be seen; tests that care check visible() themselves.
    void press(Episodeinfo* page) {
        page->startButton()->dispatchEventWith(display::Button::TRIGGERED, true);
    }
};

TEST_F(EpisodeinfoTest, EachEpisodeShowsItsTextsAndUnknownOnesTheFirstsTexts) {
    start();
    Episodeinfo* page = open(1, false, false);
    struct Case {
        int episode;
        QString title, description;
    };
    // One page takes the cases in turn, so each episode must replace the texts before it: 7 has
    // none of its own and has to bring back the first episode's after 2 was shown.
    const QList<Case> cases{
        {1, "Episode 1: Die erste Nacht", "Mara schreibt dir mitten in der Nacht."},
        {2, "Episode 2: Das Fenster", "episodeinfo2_desc"}, // a key without text shows itself
        {7, "Episode 1: Die erste Nacht", "Mara schreibt dir mitten in der Nacht."},
    };
    for (const Case& c : cases) {
        page->setEpisode(c.episode);
        EXPECT_EQ(page->titleLabel()->text(), c.title);
        EXPECT_EQ(page->descriptionLabel()->text(), c.description);
        ASSERT_NE(page->background()->pageBg(), nullptr);
        EXPECT_EQ(page->background()->pageBg()->current_bg(), "episodeinfo_bg");
        EXPECT_DOUBLE_EQ(page->pictureGroup()->alpha(), 0);
    }
    // Episode 4 has a video, 2 and 7 have none. That is why the tests below take 2 for the direct
    // way to the main page and 4 for the way through the player.
    EXPECT_EQ(Episodeinfo::episodeInfo(4).video, "introep4.mp4");
    EXPECT_TRUE(Episodeinfo::episodeInfo(2).video.isEmpty());
    EXPECT_TRUE(Episodeinfo::episodeInfo(7).video.isEmpty());
}

TEST_F(EpisodeinfoTest, TheFirstEpisodesStartHandsBackToTheWalk) {
    start();
    Episodeinfo* page = open(1);
    EXPECT_TRUE(page->visible());
    // No time has been advanced since show(), so full alpha here means the first episode skips the
    // fade.
    EXPECT_DOUBLE_EQ(page->pictureGroup()->alpha(), 1);
    EXPECT_TRUE(page->startButton()->visible()) << "the day's media are in: the start shows at once";
    screenshot("episodeinfo-1");
    press(page);
    settle();
    EXPECT_EQ(value("SELECT status FROM tutorials WHERE kind = 'episodeinfo'"), "1");
    EXPECT_EQ(app->tutorialsModel()->getStatusByKind("episodeinfo"), 1);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
}

TEST_F(EpisodeinfoTest, WithTheDownloadSkippedThePageReportsTheMissingDay) {
    start();
    QVariantList needed;
    // Registered before open(), because the event is sent while the page is being set up and
    // shown.
    app->addEventListener(App::BGLOAD_NEEDED, [&](const display::Event& e) { needed << e.data; });
    Episodeinfo* page = open(1, true);
    // An assert, since the next line indexes the list.
    ASSERT_EQ(needed.size(), 1);
    EXPECT_EQ(needed[0].toMap().value("day").toInt(), 3);
    EXPECT_TRUE(page->startButton()->visible());
    press(page);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
}

TEST_F(EpisodeinfoTest, ALaterEpisodeFadesInThenOpensTheMainPage) {
    start();
    Episodeinfo* page = open(2);
    // The fade is sampled at 300, 800 and 1300 ms: still 0, then above 0, then 1, and only at the
    // end is the start button there.
    advance(300);
    EXPECT_NEAR(page->pictureGroup()->alpha(), 0, 1e-9);
    EXPECT_FALSE(page->startButton()->visible());
    advance(500);
    EXPECT_GT(page->pictureGroup()->alpha(), 0);
    advance(500);
    EXPECT_DOUBLE_EQ(page->pictureGroup()->alpha(), 1);
    EXPECT_TRUE(page->startButton()->visible());
    press(page);
    EXPECT_EQ(app->activePageName(), "ContainerPage") << "at once, without a video";
    EXPECT_FALSE(app->videoContainer());
    advance(1200); // the next chapter's turn; no node led here, so the story has nothing to open
    // Unlike the first episode's start, this one leaves the tutorial's status alone.
    EXPECT_EQ(value("SELECT status FROM tutorials WHERE kind = 'episodeinfo'"), "0");
}

TEST_F(EpisodeinfoTest, AnEpisodeWithAVideoPlaysItBeforeItsChapter) {
    start();
    Episodeinfo* page = open(4);
    // As long as the three steps of the fade test together (300 + 500 + 500), so the start is
    // pressed on a fully shown page.
    advance(1300);
    press(page);
    ASSERT_TRUE(app->videoContainer());
    EXPECT_EQ(app->activePageName(), "");
    // This build ships no episode videos: the player reports the failure on the next turn and
    // the chapter follows all the same.
    advance(0);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
}

TEST_F(EpisodeinfoTest, TheFlowTestPressesStartByItself) {
    // Set before start(). Nothing presses the button in this test, so the status of 1 and the main
    // page must come from the page's own reaction to the hook.
    AppServices::hooks().ablauftestActive = [] { return true; };
    start();
    open(1);
    settle();
    EXPECT_EQ(app->tutorialsModel()->getStatusByKind("episodeinfo"), 1);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
}

} // namespace
