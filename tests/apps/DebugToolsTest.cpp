// The developers' tools: the developer section and what its buttons reach, the variables panel,
// the on-screen log panel and the settings page's log upload, each driven by taps.
#include "AppsStage.h"

#include "apps/DebugTextLayer.h"
#include "apps/LogOverlay.h"
#include "apps/Reflinks.h"
#include "apps/TestOverlay.h"
#include "apps/UserProfile.h"
#include "apps/VariablesOverlay.h"
#include "apps/settings/UserProfileButton.h"
#include "apps/settings/UserProfileDebug.h"
#include "apps/settings/UserProfileSection.h"
#include "data/TextKeys.h"
#include "frame/HitArea.h"
#include "frame/Settings.h"
#include "support/FakeGameServer.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// Taps the developers' tools on a staged app and checks what follows in the database, the display
// objects or the requests a local fake server has recorded. Tests that talk to the server call
// serve() before start(), set a reply per route, tap, and then let waitFor() run until the request
// has arrived and the loading view is gone. The developer section is mostly tested alone on the
// top layer: developerSection() places it and press() finds a button by its key. The server's
// address sits in the Config singleton, which outlives a test, so TearDown() clears it.
class DebugToolsTest : public AppsStage {
protected:
    // The address is cleared first, while the app still stands. The fake server itself goes later,
    // with the fixture, and an address left in Config would send the next test in this process to
    // a server that is gone.
    void TearDown() override {
        Config::getInstance()->setUrl(QString());
        AppsStage::TearDown();
    }
    // Creates the server at the first call and hands out the same one afterwards, so replies and
    // recorded requests add up within a test. The listening check is an EXPECT because gtest's
    // ASSERT macros need a function returning void.
    testsupport::FakeGameServer& serve() {
        if (!server_) {
            server_ = std::make_unique<testsupport::FakeGameServer>();
            EXPECT_TRUE(server_->isListening());
            Config::getInstance()->setUrl(server_->baseUrl());
        }
        return *server_;
    }
    bool loading() const { return app->loadingView() && app->loadingView()->visible(); }
    // Waits for the server's answer to have been handled.
    void waitFor(const std::function<bool()>& done) {
        // On a timeout the ASSERT leaves this helper alone; the calling test runs on and fails at
        // its own checks. settle() comes before each look at done(), so the condition is judged on
        // the state after it.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                settle();
                return done();
            },
            20000));
    }
    UserProfileDebug* developerSection() {
        auto* section = app->topLayer()->addChild(new UserProfileDebug());
        section->setY(100);
        advance(16);
        return section;
    }
    // Compares the button's key and not a text on screen, so a lookup does not depend on the
    // language. An unknown key gives nullptr, which press() turns into a failure naming the key.
    UserProfileButton* button(UserProfileDebug* section, const QString& key) {
        for (UserProfileButton* b : section->buttons())
            if (b->btnName() == key) return b;
        return nullptr;
    }
    // Taps the button's hit area and then runs 16 ms of stage time. A state that may be over
    // within that time, such as the loading view against a fast local server, has to be checked
    // after a bare tap instead.
    void press(UserProfileDebug* section, const QString& key) {
        UserProfileButton* b = button(section, key);
        ASSERT_NE(b, nullptr) << key.toStdString();
        tap(b->hitArea());
        advance(16);
    }

private:
    std::unique_ptr<testsupport::FakeGameServer> server_;
};

TEST_F(DebugToolsTest, TheSettingsPagePlacesTheDeveloperSectionOnlyInADevelopmentBuild) {
    useLanguage("en");
    start();
    ContainerPage* home = openHome();
    ASSERT_NE(home, nullptr);
    home->showSubPage("media");
    advance(300);
    UserProfile* shipped = home->userProfile();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->developerSection(), nullptr) << "the shipped settings page has no developer section";

    // The flag asks for the development variant, built here by hand beside the shipped page that
    // was just checked.
    auto* page = app->bottomLayer()->addChild(new UserProfile(true));
    // With its top at 200 and a height of at most 936, the page ends at 1136, the stage's lower
    // edge, so its column has to scroll and not run off the stage.
    page->setMaxHeight(1136 - 200);
    page->setY(200);
    page->show();
    advance(16);
    UserProfileDebug* section = page->developerSection();
    ASSERT_NE(section, nullptr);
    EXPECT_GE(section->y(), page->sections().last()->y() + page->sections().last()->height())
        << "after the other sections";
    EXPECT_GE(page->versionLabel()->y(), section->y() + section->height()) << "the version stays last";
    QStringList keys;
    double bottom = 0;
    // bottom holds the lower edge of the button before. It starts at 0, so the first button may
    // not stand above the section's own top, and a later one may touch its predecessor but not
    // overlap it.
    for (UserProfileButton* b : section->buttons()) {
        keys << b->btnName();
        EXPECT_GE(b->y(), bottom) << "buttons stand one below the other";
        bottom = b->y() + b->height();
    }
    EXPECT_EQ(keys, UserProfileDebug::buttonKeys());
    EXPECT_EQ(keys.first(), "Unlock Levels");
    EXPECT_EQ(keys.last(), "Ablauftest");

    ui::ScrollContainer* column = page->scrollArea();
    // expectReadable() skips texts scrolled out of view. Scrolling to the end brings the last part
    // of the column into the check, where the developer section stands.
    column->setVerticalScrollPosition(column->maxVerticalScrollPosition());
    advance(16);
    expectReadable(page, kRequiredTextKeys);
    screenshot("apps_debug_developer_section_en");
}

TEST_F(DebugToolsTest, TheFlowTestButtonShowsAndRemovesThePanel) {
    TestOverlay::registerFactory();
    start();
    UserProfileDebug* section = developerSection();
    press(section, "Ablauftest");
    auto* panel = dynamic_cast<TestOverlay*>(app->ablauftestPanel());
    ASSERT_NE(panel, nullptr) << "the button forces the panel although the build switch is off";
    EXPECT_EQ(panel->parent(), app->topLayer());
    EXPECT_EQ(panel->status(), TestOverlay::STOPPED);
    // The run is started so that the last check means something: a panel still stopped would leave
    // ablauftestActive() false whether or not its removal ends a run.
    panel->start();
    EXPECT_TRUE(app->ablauftestActive());
    press(section, "Ablauftest");
    EXPECT_EQ(app->ablauftestPanel(), nullptr);
    EXPECT_FALSE(app->ablauftestActive()) << "removing the panel ends the run";
}

// The button does what the story's end does: every chat goes inactive and the end page opens
// (with no card, after the wait and without its carousel).
TEST_F(DebugToolsTest, ShowingTheEndDoesWhatTheStorysEndDoes) {
    addContact(1, 1, "Mara", "avatar_mara", 1);
    addContact(2, 2, "Jonas", "avatar_jonas", 1);
    start();
    // Gives the page name a known value, so the skip button's check can show that nothing changed
    // and the later one that the end page took over.
    app->setActivePageName("ContainerPage");
    UserProfileDebug* section = developerSection();
    // Skipping a minigame with no active category does nothing.
    press(section, "Skip Minigame");
    EXPECT_EQ(app->activePageName(), "ContainerPage");

    press(section, "Gameover anzeigen");
    settle();
    EXPECT_EQ(value("SELECT count(*) FROM chat_types WHERE active = 1"), "0");
    advance(App::END_PAGE_WAIT_MS + 100);
    EXPECT_EQ(app->activePageName(), "Reflinks");
    ASSERT_NE(app->reflinksPage(), nullptr);
    EXPECT_EQ(app->reflinksPage()->carousel(), nullptr);
}

TEST_F(DebugToolsTest, FetchingThemesFreesTheScreenWhetherOrNotThemesCame) {
    testsupport::FakeGameServer& server = serve();
    start();
    UserProfileDebug* section = developerSection();
    QJsonObject theme{
        {"id", 7},         {"name", "Probe"}, {"description", QString::fromUtf8(shippedThemeDescription())},
        {"is_default", 0}, {"code", "probe"}, {"available", 0},
        {"sort", 7},       {"showinlist", 1}};
    const struct {
        const char* what;
        testsupport::FakeReply reply;
        bool stored;
    } cases[] = {
        {"themes", testsupport::FakeReply::success({{"themes", QJsonArray{theme}}}), true},
        {"no themes", testsupport::FakeReply::success({{"themes", QJsonArray{}}}), false},
        {"a refusal", testsupport::FakeReply::declined("no"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the row. Otherwise the theme stored by the first case would
        // still be counted in the two that expect none.
        run("DELETE FROM themes WHERE id = 7");
        server.setReply("testthemes/get", c.reply);
        // The server keeps the requests of earlier cases, so the wait looks for more than this
        // count and not merely for a request.
        const int asked = server.requestsFor("testthemes/get").size();
        // Checked before the event loop runs: the local server may answer within one frame.
        tap(button(section, "Themes vom Server laden")->hitArea());
        EXPECT_TRUE(loading());
        waitFor([&] { return server.requestsFor("testthemes/get").size() > asked && !loading(); });
        EXPECT_EQ(value("SELECT count(*) FROM themes WHERE id = 7"), c.stored ? "1" : "0");
    }
}

TEST_F(DebugToolsTest, TheVariablesPanelListsTheStorysVariablesAnewAtEveryOpening) {
    run("INSERT INTO variables (id, name, type, value, value_default) VALUES "
        "(1, 'user_status', 'input', 'Müde', ''), (2, 'zaehler', 'counter', '3', '0')");
    useLanguage("de");
    start();
    app->showVariablesOverlay();
    EXPECT_EQ(app->variablesOverlay(), nullptr) << "the build switch is off";
    app->showVariablesOverlay(true);
    auto* panel = dynamic_cast<VariablesOverlay*>(app->variablesOverlay());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), app->topLayer());
    advance(16);
    EXPECT_EQ(panel->varsButton()->text(), "Vars");
    EXPECT_NEAR(panel->varsButton()->getBounds(nullptr).right(), 640, 0.5) << "at the right edge";
    EXPECT_NEAR(panel->varsButton()->getBounds(nullptr).top(), 350, 0.5);

    tap(panel->varsButton());
    advance(16);
    ASSERT_TRUE(panel->layer()->visible());
    EXPECT_FALSE(panel->varsButton()->visible());
    // Each variable gives its name with a colon, its value on the next line and an empty line. The
    // counter shows its current value 3, not its default 0.
    EXPECT_EQ(panel->layer()->text(), "user_status:\nMüde\n\nzaehler:\n3\n\n");
    screenshot("apps_debug_variables_de");

    tap(panel->layer()->closeButton());
    advance(16);
    EXPECT_FALSE(panel->layer()->visible());
    EXPECT_TRUE(panel->varsButton()->visible());

    app->variablesModel()->setVariableValue("zaehler", "4");
    tap(panel->varsButton());
    advance(16);
    EXPECT_EQ(panel->layer()->text(), "user_status:\nMüde\n\nzaehler:\n4\n\n") << "read again at the opening";

    // A reload keeps the panel and lays it on the new top layer.
    app->keepVariablesOverlay();
    EXPECT_EQ(panel->parent(), nullptr);
    // The same call without the flag gave no panel at the start of this test. Now it brings back
    // the kept one, so a forced panel survives a reload with the build switch off.
    app->showVariablesOverlay();
    EXPECT_EQ(app->variablesOverlay(), panel);
    EXPECT_EQ(panel->parent(), app->topLayer());
}

TEST_F(DebugToolsTest, TheLogPanelKeepsStampedMessagesSendsAndEmptiesThem) {
    testsupport::FakeGameServer& server = serve();
    server.setReply("logs/receiveLogs", testsupport::FakeReply::success());
    useLanguage("de");
    start();
    auto* panel = app->topLayer()->addChild(new LogOverlay());
    // Makes the panel known to the app as its log overlay, besides its place on the top layer.
    app->setLogOverlay(panel);
    advance(16);
    app->dispatchLogMessage("Picture is missing: door");
    app->dispatchLogMessage("PhoneCall is missing: call1", "warn", {{"extra", 1}});
    ASSERT_EQ(panel->messages().size(), 2);
    // Checks the form of the stamp, date and time followed by a colon and a space, and not the
    // time itself.
    const QRegularExpression stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d: )");
    EXPECT_TRUE(stamped.match(panel->messages()[0]).hasMatch()) << panel->messages()[0].toStdString();
    EXPECT_TRUE(panel->messages()[1].endsWith(": PhoneCall is missing: call1"));
    EXPECT_EQ(panel->countButton()->text(), "2");

    tap(panel->countButton());
    advance(16);
    ASSERT_TRUE(panel->layer()->visible());
    EXPECT_EQ(panel->headline()->text(), "2 Log-Einträge");
    EXPECT_TRUE(panel->layer()->text().contains("Picture is missing: door\n"));
    app->dispatchLogMessage("a third");
    EXPECT_TRUE(panel->layer()->text().endsWith(": a third")) << "an open layer follows at once";
    screenshot("apps_debug_log_de");

    tap(panel->sendButton());
    EXPECT_TRUE(loading());
    waitFor([&] { return !server.requestsFor("logs/receiveLogs").isEmpty() && !loading(); });
    const QJsonArray sent =
        server.requestsFor("logs/receiveLogs").last().data.toObject().value("messages").toArray();
    ASSERT_EQ(sent.size(), 3);
    // The stamped line is sent unchanged. The comparison can read the panel's own list because
    // sending leaves the messages there; the reset button empties them.
    EXPECT_EQ(sent[0].toString(), panel->messages()[0]);

    tap(panel->resetButton());
    advance(16);
    EXPECT_TRUE(panel->messages().isEmpty());
    EXPECT_EQ(panel->headline()->text(), "0 Log-Einträge");
    tap(panel->layer()->closeButton());
    advance(16);
    EXPECT_FALSE(panel->layer()->visible());
    EXPECT_EQ(panel->countButton()->text(), "0");
}

TEST_F(DebugToolsTest, TheLogPanelKeepsOnlyTheLatestMessages) {
    start();
    auto* panel = app->topLayer()->addChild(new LogOverlay());
    advance(16);
    // The bound is inclusive: with a maximum of 10000 the numbers 0 to 10000 make 10001 messages,
    // one too many, so "0" drops out and "1" becomes the first.
    for (int i = 0; i <= LogOverlay::LOG_ENTRY_MAX; ++i)
        app->dispatchLogMessage(QString::number(i));
    ASSERT_EQ(panel->messages().size(), LogOverlay::LOG_ENTRY_MAX);
    EXPECT_TRUE(panel->messages().first().endsWith(": 1")) << "the oldest went first";
    EXPECT_TRUE(panel->messages().last().endsWith(": 10000"));
    // Off the stage the panel hears nothing.
    panel->removeFromParent(false);
    app->dispatchLogMessage("unheard");
    EXPECT_TRUE(panel->messages().last().endsWith(": 10000"));
    // Taken off the stage with false, the panel stayed alive for the check above, so the test
    // deletes it itself.
    delete panel;
}

TEST_F(DebugToolsTest, TheSettingsPagesUploadShowsTheServersAnswer) {
    testsupport::FakeGameServer& server = serve();
    useLanguage("en");
    start();
    app->addPage("Settings");
    advance(500);
    ASSERT_NE(app->settingsPage(), nullptr);
    EXPECT_EQ(app->settingsPage()->sendLogButton(), nullptr) << "the shipped page has no development menu";
    app->settingsPage()->removeFromParent(true);

    // The shipped page was removed with true just before. The development page is set before
    // addPage("Settings"), which then shows this one.
    app->setSettingsPage(new Settings(true));
    app->addPage("Settings");
    advance(500);
    display::Button* upload = app->settingsPage()->sendLogButton();
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->text(), "Send logs");
    const struct {
        testsupport::FakeReply reply;
        const char* popup;
    } cases[] = {
        {testsupport::FakeReply::success(), "Logs sent"},
        {testsupport::FakeReply::declined("no"), "Could not send the logs"},
    };
    int shot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        server.setReply("logs/receiveLogs", c.reply);
        // Clears the popup of the case before, so the wait below cannot be met by the old answer.
        app->hidePopup();
        const int asked = server.requestsFor("logs/receiveLogs").size();
        tap(upload);
        EXPECT_TRUE(loading());
        waitFor([&] {
            return server.requestsFor("logs/receiveLogs").size() > asked && app->popup() &&
                   app->popup()->visible() && !loading();
        });
        EXPECT_EQ(app->popup()->label()->text(), c.popup);
        advance(800);
        screenshot(QStringLiteral("apps_debug_sendlogs_en_%1").arg(++shot));
    }
    // The settings page sends its logs as one string under "logs", with this rule between parts,
    // while the log panel sends an array under "messages" to the same route.
    EXPECT_TRUE(server.requestsFor("logs/receiveLogs")
                    .last()
                    .data.toObject()
                    .value("logs")
                    .toString()
                    .contains("<br><br><hr><br><br>"));
}

} // namespace
