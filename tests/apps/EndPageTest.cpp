// The end page: its cards and arrows, taps on cards and icons, each language's follow-us row, and
// the story's end opening it whether or not the card pictures have come.
#include "AppsStage.h"

#include "apps/Apps.h"
#include "apps/Reflinks.h"
#include "data/TextKeys.h"
#include "frame/HitArea.h"
#include "platform/display/Button.h"
#include "platform/ui/ScrollContainer.h"
#include "story/TutorialsModel.h"
#include "support/FakeGameServer.h"

#include <QBuffer>
#include <QImage>

namespace {

QByteArray cardPicture(const QColor& color) {
    QImage img(240, 240, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

class EndPageTest : public AppsStage {
protected:
    // A card with its texts; with a picture in storage its status is "loaded".
    void addCard(int id, const QString& url, bool pictureIn = true, int sort = 0) {
        const QString file = QStringLiteral("card%1.png").arg(id);
        run("INSERT INTO reflinks (id, filepath, filename, url, title_token, text_token, status, loadtries, "
            "sort) "
            "VALUES (?, 'reflinks/', ?, ?, ?, ?, ?, 0, ?)",
            {id, file, url, QStringLiteral("ref_title_%1").arg(id), QStringLiteral("ref_text_%1").arg(id),
             pictureIn ? "loaded" : "notloaded", sort});
        for (const char* lang : {"de", "en", "fr"}) {
            run("INSERT INTO texts (identifier, language, text) VALUES (?, ?, ?)",
                {QStringLiteral("ref_title_%1").arg(id), lang, QStringLiteral("Kelvaro %1").arg(id)});
            run("INSERT INTO texts (identifier, language, text) VALUES (?, ?, ?)",
                {QStringLiteral("ref_text_%1").arg(id), lang,
                 QStringLiteral("Ein Rätsel in den Bergen, Folge %1 – jetzt spielen.").arg(id)});
        }
        if (!pictureIn) return;
        QDir().mkpath(storagePath("assets/reflinks"));
        QFile f(storagePath(QStringLiteral("assets/reflinks/") + file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cardPicture(QColor::fromHsv(id * 70 % 360, 120, 200)));
    }
    Reflinks* openEndPage() {
        app->addPage("Reflinks");
        advance(100);
        return app->reflinksPage();
    }
    QStringList shownTexts(display::DisplayObject* root) {
        QStringList out;
        for (display::TextField* t : texts(root))
            out << t->text();
        return out;
    }
};

TEST_F(EndPageTest, TheArrowsFollowThePageOfTheCarousel) {
    useLanguage("de");
    for (int id : {1, 2, 3})
        addCard(id, QStringLiteral("https://kelvaro.example/%1").arg(id));
    start();
    Reflinks* page = openEndPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->cardButtons().size(), 3);
    auto arrows = [&] { return std::pair(page->leftArrow()->visible(), page->rightArrow()->visible()); };
    EXPECT_EQ(arrows(), std::pair(false, true));
    tap(page->rightArrow());
    advance(400);
    EXPECT_EQ(arrows(), std::pair(true, true));
    tap(page->rightArrow());
    advance(400);
    EXPECT_EQ(arrows(), std::pair(true, false));
    tap(page->rightArrow()); // on the last page it does nothing
    advance(400);
    EXPECT_EQ(page->carousel()->horizontalPageIndex(), 2);
    tap(page->leftArrow());
    advance(400);
    EXPECT_EQ(page->carousel()->horizontalPageIndex(), 1);
}

TEST_F(EndPageTest, ACardTapCountsAndOpensItsAddressButNotWhileTheCarouselMoves) {
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.isListening());
    Config::getInstance()->setUrl(server.baseUrl());
    useLanguage("en");
    addCard(1, "");
    addCard(2, "https://kelvaro.example/store"); // the newest first
    start();
    Reflinks* page = openEndPage();
    ASSERT_EQ(page->cardButtons().size(), 2);
    tap(page->cardButtons()[0]);
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.count("reflinks/countclick") == 1; }));
    EXPECT_EQ(server.requests().last().data.toObject().value("id").toInt(), 2);
    EXPECT_EQ(opened(), QStringList{"https://kelvaro.example/store"});

    page->carousel()->scrollToPageIndex(1, 0, 0.3);
    advance(100);
    tap(page->cardButtons()[0]); // still moving: ignored
    advance(400);
    testsupport::spinFor(100);
    EXPECT_EQ(server.count("reflinks/countclick"), 1);
    EXPECT_EQ(opened().size(), 1);
    page->carousel()->scrollToPageIndex(1, 0, 0);
    advance(100);
    tap(page->cardButtons()[1]); // no address: counted, nothing opens
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.count("reflinks/countclick") == 2; }));
    EXPECT_EQ(server.requests().last().data.toObject().value("id").toInt(), 1);
    EXPECT_EQ(opened().size(), 1);
    Config::getInstance()->setUrl(QString());
}

class EndPageLanguageTest : public EndPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EndPageLanguageTest, TheFollowRowHasTheLanguagesIconsAndEveryTextReads) {
    const QString language = GetParam();
    useLanguage(language);
    addCard(1, "https://kelvaro.example/1");
    addCard(2, "https://kelvaro.example/2");
    start();
    Reflinks* page = openEndPage();
    QStringList icons;
    for (display::Button* b : page->icons())
        icons << b->name();
    EXPECT_EQ(icons, language == "de" ? QStringList({"endscreen_tiktok", "endscreen_fb", "endscreen_insta"})
                                      : QStringList{"endscreen_insta"});
    tap(page->icons().last());
    EXPECT_EQ(opened(), QStringList{"https://pictures.zembrook.example/vesperine"});
    EXPECT_TRUE(shownTexts(page).contains(app->langModel()->getLang("reflink_maintitle")));
    expectReadable(page, kRequiredTextKeys);
    screenshot("apps_endpage_" + language);
}

TEST_P(EndPageLanguageTest, WithoutCardsThePageReadsWithoutTheCarousel) {
    const QString language = GetParam();
    useLanguage(language);
    start();
    Reflinks* page = openEndPage();
    EXPECT_EQ(page->carousel(), nullptr);
    const QStringList shown = shownTexts(page);
    EXPECT_FALSE(shown.contains(app->langModel()->getLang("reflink_maintitle"))) << "no promise of cards";
    EXPECT_TRUE(shown.contains(app->langModel()->getLang("reflink_maintitle_nocards")));
    expectReadable(page, kRequiredTextKeys);
    screenshot("apps_endpage_nocards_" + language);
}

INSTANTIATE_TEST_SUITE_P(Languages, EndPageLanguageTest, ::testing::Values("de", "en", "fr"));

TEST_F(EndPageTest, ClosingLeadsHomeAndShowingResetsTheCodeTutorial) {
    useLanguage("de");
    addTutorial("first_chatcode", 1);
    addTutorial("first_call", 1);
    start();
    Reflinks* page = openEndPage();
    EXPECT_EQ(page->carousel(), nullptr) << "no card: no carousel";
    EXPECT_EQ(value("SELECT status FROM tutorials WHERE kind = 'first_chatcode'"), "0");
    EXPECT_EQ(value("SELECT status FROM tutorials WHERE kind = 'first_call'"), "1");
    tap(page->closeButton());
    advance(500);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    EXPECT_FALSE(page->visible());
}

// The story ends while a card picture is still on its way: the page opens as soon as it is in;
// a picture that never comes holds the page back only for the wait, and it then shows what is in.
TEST_F(EndPageTest, TheStorysEndOpensThePageWhenAPictureArrivesOrAfterTheWait) {
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.isListening());
    Config::getInstance()->setUrl(server.baseUrl());
    useLanguage("de");
    addCard(1, "https://kelvaro.example/1", false);
    addCard(2, "https://kelvaro.example/2", false);
    server.serveFile("reflinks/card1.png", cardPicture(Qt::darkCyan));
    server.setReply("reflinks/card2.png", testsupport::FakeReply::success().withStatus(404));
    addContact(1, 1, "Ada", "ada", 1); // the story's last chapter is under way
    start();
    app->prepareDownloads(); // the run's media downloader, as the start-up makes it
    settle();
    app->setActivePageName("ContainerPage");
    app->resolveMoerderChoiceGameover();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            advance(10);
            return app->activePageName() == "Reflinks";
        },
        App::END_PAGE_WAIT_MS - 1000))
        << "the first picture in opens the page";
    advance(100);
    ASSERT_NE(app->reflinksPage(), nullptr);
    EXPECT_EQ(app->reflinksPage()->cardButtons().size(), 1);
    Config::getInstance()->setUrl(QString());
}

TEST_F(EndPageTest, APictureThatNeverComesDelaysThePageOnlyForTheWait) {
    // No server answers: nothing can load.
    useLanguage("de");
    addCard(1, "https://kelvaro.example/1", false);
    addContact(1, 1, "Ada", "ada", 1); // the story's last chapter is under way
    start();
    app->prepareDownloads(); // the run's media downloader, as the start-up makes it
    settle();
    app->setActivePageName("ContainerPage");
    app->resolveMoerderChoiceGameover();
    advance(App::END_PAGE_WAIT_MS - 1);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    advance(1);
    EXPECT_EQ(app->activePageName(), "Reflinks");
    advance(100);
    EXPECT_EQ(app->reflinksPage()->carousel(), nullptr) << "no picture in: the page without its carousel";
}

// A story that was over before this start (no chat active) ends again at the start's stuck check:
// its end page opens over the home screen the start showed, never over a page or app the player
// has gone on to; then it waits until the player is back on the home screen.
class EndPageAfterStartTest : public EndPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EndPageAfterStartTest, TheFinishedStorysEndPageNeverCoversWhatThePlayerOpened) {
    const std::string where = GetParam();
    useLanguage("de");
    addContact(1, 1, "Ada", "ada", 0); // every chat closed: the story ended in an earlier run
    addCard(1, "https://kelvaro.example/1");
    start();
    ASSERT_NE(openHome(), nullptr);
    if (where == "settings page") app->addPage("Settings");
    if (where == "profile app") {
        app->activeContainerPage()->showSubPage("apps");
        app->activeContainerPage()->prepareApps();
        app->activeContainerPage()->apps()->showApp("userprofile");
    }
    advance(600);
    const QString chosen = app->activePageName();
    Page* shown = app->activePage();
    app->resolveMoerderChoiceGameover();
    advance(App::END_PAGE_DELAY_MS + 500);
    if (where == "home screen") {
        EXPECT_EQ(app->activePageName(), "Reflinks") << "the end page as the start's first page";
    } else {
        EXPECT_EQ(app->activePageName(), chosen);
        EXPECT_EQ(app->activePage(), shown);
        EXPECT_TRUE(shown->visible() && !shown->isHidden()) << "nothing slid over it";
        if (where == "profile app") {
            EXPECT_NE(app->activeContainerPage()->apps()->currentApp(), nullptr);
        }
        advance(App::END_PAGE_WAIT_MS);
        EXPECT_EQ(app->activePageName(), chosen) << "it does not come by itself later";
        // Back on the home screen (the app closed, or the page left), the end page comes.
        if (where == "profile app")
            app->activeContainerPage()->apps()->hideCurrentApp();
        else
            app->addPage("ContainerPage");
        advance(App::END_PAGE_DELAY_MS + 500);
        EXPECT_EQ(app->activePageName(), "Reflinks");
    }
    ASSERT_NE(app->reflinksPage(), nullptr);
    EXPECT_TRUE(app->reflinksPage()->visible());
}

INSTANTIATE_TEST_SUITE_P(Where, EndPageAfterStartTest,
                         ::testing::Values("home screen", "settings page", "profile app"));

// The story ends while the player reads its last chat: the end page opens over that page.
TEST_F(EndPageTest, TheStorysEndOpensThePageOverTheChatWhereItEnded) {
    useLanguage("de");
    addContact(1, 1, "Ada", "ada", 1);
    addCard(1, "https://kelvaro.example/1");
    start();
    ASSERT_NE(openHome(), nullptr);
    app->addPage("Settings"); // stands in for the page the story ends on
    advance(600);
    app->resolveMoerderChoiceGameover();
    advance(App::END_PAGE_DELAY_MS + 500);
    EXPECT_EQ(app->activePageName(), "Reflinks");
}

} // namespace
