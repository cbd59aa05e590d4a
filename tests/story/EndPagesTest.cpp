// The end-of-episode pages, the savegame popups and the store links on the offscreen stage.
#include "app/AppHubTestSupport.h"

#include "core/Start.h"
#include "frame/Popup.h"
#include "media/BackgroundloadsModel.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "platform/ui/TextInput.h"
#include "story/EpisodesettingsModel.h"
#include "storyview/EpisodeWaitEN.h"
#include "storyview/GameOver.h"
#include "storyview/PopupSavegame.h"
#include "storyview/PopupSavegameEnter.h"
#include "support/LinkSink.h"

namespace {

// Runs the pages and popups on the stage of the whole app and drives them by taps and by moving
// time on.
class EndPagesTest : public HubStage {
protected:
    void startWithEpisodes(const char* rows) {
        // The link recorder is a single shared instance, so links opened by an earlier test have
        // to be cleared first.
        testsupport::LinkSink::instance().opened.clear();
        // An empty text means the test needs no rows. The rows go in before start(), so that they
        // are there when the app comes up.
        if (*rows) sql(rows);
        start();
        // The model belongs to the running Start; the pointer is only borrowed and is null until
        // this call.
        episodes = &Start::current().episodesettingsModel();
    }
    EpisodeWaitEN* openEpisodeWait(int episode) {
        app->addPage("Episodewait", {}, "left", QVariantMap{{"episode", episode}});
        advance(0);
        // Gives null if another page is on top, so each test asserts the pointer before it uses
        // it.
        return dynamic_cast<EpisodeWaitEN*>(app->activePage());
    }
    // Links handed to the browser, recorded instead of opened.
    QStringList opened() const { return testsupport::LinkSink::instance().opened; }

    EpisodesettingsModel* episodes = nullptr;
};

TEST_F(EndPagesTest, TheWaitPageNamesTheEpisodesAndShowsFollowButtonsFromTwoOn) {
    startWithEpisodes("INSERT INTO episodesettings (language, episode_3_start, link_fb, link_forum) "
                      "VALUES ('de', '1767225600000', 'https://fb.example/v', 'https://forum.example/v')");
    EpisodeWaitEN* page = openEpisodeWait(3);
    ASSERT_NE(page, nullptr);
    // The page is opened for the coming episode: with 3, the end and rating texts speak of Episode
    // 2 and the release text of Episode 3.
    EXPECT_EQ(page->endLabel()->text(), QString::fromUtf8("You\u2019ve reached the end of Episode 2"));
    EXPECT_EQ(page->releaseLabel()->text(), "Episode 3 will soon be released:");
    EXPECT_EQ(page->ratingLabel()->text(), "Did you enjoy Episode 2?");
    // The expected date is taken from the model, so this checks that the label shows the model's
    // text, not how that text is formed.
    EXPECT_EQ(page->dateLabel()->text(), episodes->getStartFormatted(3));
    ASSERT_EQ(page->followButtons().size(), 2);
    EXPECT_TRUE(page->followRow()->visible());
    screenshot("episode-wait");

    // The row has two links, so two buttons show; the second one is the forum.
    tap(page->followButtons().at(1));
    EXPECT_EQ(opened(), QStringList{"https://forum.example/v"});

    // The close button acts once per showing.
    tap(page->closeButton());
    tap(page->closeButton());
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    // Counting starts after the page has been left, so the change made by the first tap is not
    // included and only the third tap could raise it.
    int pageChanges = 0;
    app->addEventListener(
        App::CHANGE_PAGE, [&](const display::Event&) { ++pageChanges; }, page);
    tap(page->closeButton());
    EXPECT_EQ(pageChanges, 0);
}

TEST_F(EndPagesTest, WithoutSettingsTheFirstEpisodeTextsStayAndNoOneButtonShows) {
    // The only row is for "fr", has one link and gives no start time for Episode 4. The page then
    // keeps its fixed date and shows no follow buttons.
    startWithEpisodes(
        "INSERT INTO episodesettings (language, link_fb) VALUES ('fr', 'https://fb.example/v')");
    EpisodeWaitEN* page = openEpisodeWait(4);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->dateLabel()->text(), "May 15, 2021");
    EXPECT_TRUE(page->followButtons().isEmpty());
    EXPECT_FALSE(page->followRow()->visible());
}

TEST_F(EndPagesTest, GameOverOpensItsLinksAndGoesBackToTheMainPage) {
    shippedTexts({"fb_url", "insta_url"}); // the links stay keys
    startWithEpisodes("");
    app->addPage("GameOver");
    auto* page = dynamic_cast<GameOver*>(app->activePage());
    ASSERT_NE(page, nullptr);
    advance(0);
    screenshot("game-over");
    tap(page->fbButton());
    tap(page->instaButton());
    // The keys have no texts in this fixture: the key itself is no address and is refused.
    EXPECT_TRUE(opened().isEmpty());
    // The refused links must not have left the page, so its button still works and leads back.
    tap(page->okButton());
    EXPECT_EQ(app->activePageName(), "ContainerPage");
}

// The parameter is the language code, so the layout is checked once with the texts of each
// language.
class GameOverLanguageTest : public EndPagesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GameOverLanguageTest, TheTextStaysClearOfTheButton) {
    shippedTexts();
    // The language is set before start(), so that the app comes up with it.
    sql("UPDATE settings SET language = ?", {QString::fromLatin1(GetParam())});
    startWithEpisodes("");
    app->addPage("GameOver");
    auto* page = dynamic_cast<GameOver*>(app->activePage());
    ASSERT_NE(page, nullptr);
    advance(0);
    ASSERT_NE(page->descLabel(), nullptr);
    // If the text were missing, the label would show its key, and so short a word would fit in any
    // case. This makes sure that real text is measured.
    EXPECT_NE(page->descLabel()->text(), "episodeend_desc");
    // The lower edge of the text may touch the top of the button but not go below it.
    EXPECT_LE(page->descLabel()->y() + page->descLabel()->height(), page->okButton()->y());
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, GameOverLanguageTest, ::testing::Values("de", "en", "fr"));

TEST_F(EndPagesTest, TheSavegameChoiceLeadsToTheCodeEntryHalfASecondLater) {
    shippedTexts();
    startWithEpisodes("");
    app->showPopupSavegame();
    advance(800);
    auto* choice = dynamic_cast<PopupSavegame*>(app->popup()->getChildByName("PopupSavegame", true));
    ASSERT_NE(choice, nullptr);
    ASSERT_NE(choice->enterButton(), nullptr);
    screenshot("savegame-choice");
    tap(choice->enterButton());
    // The choice closes at once, while the code entry is still to come.
    EXPECT_FALSE(app->popup()->visible());
    // Stops one millisecond before the half second is over and then takes the last step, so a
    // popup that came too early fails as well as one that came too late.
    advance(499);
    EXPECT_EQ(app->popup()->getChildByName("PopupSavegameEnter", true), nullptr);
    advance(1);
    auto* entry = dynamic_cast<PopupSavegameEnter*>(app->popup()->getChildByName("PopupSavegameEnter", true));
    ASSERT_NE(entry, nullptr);
    // Digits only, ten at most.
    entry->codeInput()->insertText("12ab345678901");
    // Without the letters, "12ab345678901" leaves the eleven digits 12345678901, of which the
    // first ten are kept.
    EXPECT_EQ(entry->codeInput()->text(), "1234567890");
}

TEST_F(EndPagesTest, WhileCardPicturesDownloadTheChoiceStaysEmpty) {
    // One picture still marked as not loaded is enough to hold the choice back; the test below
    // shows the same row once its picture has come in.
    sql("INSERT INTO reflinks (filename, status, loadtries) VALUES ('card.png', 'notloaded', 0)");
    startWithEpisodes("");
    app->showPopupSavegame();
    advance(800);
    auto* choice = dynamic_cast<PopupSavegame*>(app->popup()->getChildByName("PopupSavegame", true));
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->waitsForPictures());
    // The button is not merely hidden but does not exist yet, so callers have to expect null.
    EXPECT_EQ(choice->enterButton(), nullptr);
}

TEST_F(EndPagesTest, ACardPictureThatCameInDuringTheRunNoLongerHoldsTheChoiceBack) {
    // The id is given here because the report below names the picture by it.
    sql("INSERT INTO reflinks (id, filename, status, loadtries) VALUES (7, 'card.png', 'notloaded', 0)");
    startWithEpisodes("");
    // The downloader reports the picture in; the cards' own rows are read again only later.
    app->backgroundloadsModel()->save(
        QVariantMap{{"type", "reflink"}, {"id", 7}, {"status", "loaded"}, {"loadtries", 1}});
    // The report is worked off before the popup opens, since the popup decides on opening whether
    // it has to wait.
    settle();
    app->showPopupSavegame();
    advance(800);
    auto* choice = dynamic_cast<PopupSavegame*>(app->popup()->getChildByName("PopupSavegame", true));
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->waitsForPictures());
    EXPECT_NE(choice->enterButton(), nullptr);
}

// Needs no stage: the link is worked out from the three arguments and the fixed store settings
// alone.
TEST(StoreLinkTest, TheStoreFollowsForceThenTheDevice) {
    struct Case {
        const char* force;
        const char* os;
        const char* language;
        const char* expected;
    };
    const QString apple = Config::STORE_APPLE, google = Config::STORE_GOOGLE;
    // A forced store wins over the device: "android" on an "ios" device gives Google. Without
    // force the device decides, and one that is neither, such as "win", gets Google. For Apple,
    // "de" has its own path and "en" the general one.
    const QList<Case> cases{
        {"", "android", "de", "google"},    {"", "ios", "en", "apple-en"},    {"", "ios", "de", "apple-de"},
        {"android", "ios", "en", "google"}, {"ios", "win", "de", "apple-de"}, {"", "win", "fr", "google"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.force) + "/" + c.os + "/" + c.language);
        const QString link = App::storeLinkFor(c.force, c.os, c.language);
        const QString kind = c.expected;
        // The language plays no part in the Google link, so one expected text covers all its
        // cases.
        if (kind == "google")
            EXPECT_EQ(link, google + "/store/apps/details?id=" + Config::STORE_GOOGLE_PACKAGE);
        else
            EXPECT_EQ(link, apple + (kind == "apple-de" ? "/de/app/id" : "/app/id") + Config::STORE_APPLE_ID +
                                "?action=write-review");
    }
}

} // namespace
