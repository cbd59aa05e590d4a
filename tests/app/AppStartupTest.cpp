// The start-up chain from the open database to the first page, with the game server answering,
// failing and stalling; the language paths; and each gate of the first-page walk.
#include "AppStartupTestSupport.h"

#include "chat/Chat.h"
#include "core/Start.h"
#include "frame/ContainerPage.h"
#include "frame/LanguageChoice.h"
#include "frame/LoadingView.h"
#include "frame/Preloader.h"
#include "media/Backgroundloader.h"
#include "media/BgloadWrapper.h"
#include "media/VideoContainer.h"
#include "platform/display/Button.h"
#include "platform/media/VideoView.h"
#include "platform/ui/TextInput.h"
#include "story/EpisodesettingsModel.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "story/UsernamesoundsModel.h"
#include "storyview/Episodeinfo.h"
#include "storyview/GenderChoice.h"
#include "support/LinkSink.h"
#include "support/TraceFile.h"

#include <QPointer>

namespace {

// The steps a start without patches or a language question writes to the trace, in order. Tests
// compare the whole list, so a missing, repeated or swapped step fails as well.
const QStringList kChain{
    "init",           "initSettingsModel", "loadPreloader",     "initPreloader",
    "initModelStart", "afterModelInit",    "firstSettingsLoad", "firstSettingsLoadFinished",
    "startPreloader", "checkIfAppReady",   "prepareApp",        "checkLanguage",
    "startApp",       "loadFirstPage"};

// The tests judge a start by what the game wrote to trace.jsonl in its storage directory. The
// helpers read that file anew on each call, so they can be used while the start is still under
// way.
class StartupTest : public StartStage {
protected:
    // The request and answer lines of the trace, "request <path>" / "answer <path>", in order,
    // between the steps.
    QStringList stepsAndServer() const {
        // Requests and answers for other paths are left out, so the positions in the list show
        // only how the steps and the settings request interleave.
        QStringList out;
        for (const QJsonObject& line : testsupport::traceLines(storagePath() + "/trace.jsonl")) {
            const QString kind = line.value("kind").toString();
            if (kind == "step")
                out << line.value("name").toString();
            else if ((kind == "request" || kind == "answer") && line.value("name") == "devices/saveInfo")
                out << kind + " " + line.value("name").toString();
        }
        return out;
    }
    // The clock time of the first trace line of that kind and name; -1 when there is none.
    qint64 timeOf(const QString& kind, const QString& name) const {
        for (const QJsonObject& line : testsupport::traceLines(storagePath() + "/trace.jsonl"))
            if (line.value("kind") == kind && line.value("name") == name)
                return qint64(line.value("t").toDouble());
        // Callers must rule out -1 before calculating with the result, or a missing line looks
        // like a very early time.
        return -1;
    }
    // Removes the server lines, leaving a list that can be compared directly with kChain.
    static QStringList stepsOnly(const QStringList& lines) {
        QStringList out;
        for (const QString& l : lines)
            if (!l.startsWith("request ") && !l.startsWith("answer ")) out << l;
        return out;
    }
};

TEST_F(StartupTest, WithTheServerAnsweringTheChainRunsInOrderToTheMainPage) {
    returningPlayer();
    server().setReply("devices/saveInfo", testsupport::FakeReply::success({{"timeout_settings", 300}}));
    startGame();
    ASSERT_TRUE(pump([&] { return started(); })) << stepsAndServer().join(' ').toStdString();
    const QStringList lines = stepsAndServer();
    EXPECT_EQ(stepsOnly(lines), kChain);
    // The settings answer is what the chain waited for between its two steps.
    const qsizetype load = lines.indexOf("firstSettingsLoad"),
                    finished = lines.indexOf("firstSettingsLoadFinished");
    const qsizetype request = lines.indexOf("request devices/saveInfo"),
                    answer = lines.indexOf("answer devices/saveInfo");
    // indexOf() gives -1 for a missing line. Both steps are known to be present from the
    // comparison with kChain, so a missing request fails here and a missing answer fails in the
    // next check.
    EXPECT_LT(load, request);
    EXPECT_LT(request, answer);
    EXPECT_LT(answer, finished);
    EXPECT_EQ(server().count("devices/saveInfo"), 1);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    EXPECT_FALSE(app->preloader()) << "the preloader is gone once the app is prepared";
    EXPECT_FALSE(app->loadingView() && app->loadingView()->visible());
    // The 28 reports were counted, each model in its slot.
    EXPECT_EQ(app->initCounter(), 28);
    EXPECT_NE(Start::ready(), nullptr);
    EXPECT_NE(app->episodesettingsModel(), nullptr);
}

TEST_F(StartupTest, WithTheServerFailingOrAbsentTheStartGoesOnWithoutIt) {
    for (const bool absent : {false, true}) {
        SCOPED_TRACE(absent ? "no server configured" : "nobody listening");
        returningPlayer();
        // An empty address means no server is configured, while a closed port on the local machine
        // lets the request go out and fail. The chain has to be the same in both rounds.
        Config::getInstance()->setUrl(
            absent
                ? QString()
                : QStringLiteral("http://127.0.0.1:%1/api").arg(testsupport::FakeGameServer::closedPort()));
        startGame();
        ASSERT_TRUE(pump([&] { return started(); }));
        EXPECT_EQ(stepsOnly(stepsAndServer()), kChain);
        // A request that failed is traced as answered too, which is what lets the chain go on.
        EXPECT_TRUE(stepsAndServer().contains("answer devices/saveInfo"));
        EXPECT_EQ(app->activePageName(), "ContainerPage");
        quitGame();
        // The trace is opened again so that the next round compares one chain with kChain, not the
        // lines of two starts.
        platform::Trace::instance().open(storagePath() + "/trace.jsonl");
    }
}

TEST_F(StartupTest, AStallingServerHoldsTheChainOnTheLoadingViewWithoutAnErrorPanel) {
    returningPlayer();
    server().setReply("devices/saveInfo", testsupport::FakeReply::success().stalled());
    Network::getInstance()->setIdleTimeout(60000); // the stall, not the client, decides here
    startGame();
    // The request has reached the server and is held there, so from here on time passes without an
    // answer.
    ASSERT_TRUE(pump([&] { return server().stalledCount() == 1; }));
    EXPECT_TRUE(reached("firstSettingsLoad"));
    // Longer than the start-up's own time-out: the request is merely slow, not lost, and it
    // always ends (answered or timed out), so the player sees the loading view, not the panel.
    run(App::STARTUP_TIMEOUT_MS + 5000, 500);
    // The chain stands between two neighbouring steps of kChain: firstSettingsLoad was reached,
    // and its finishing step waits for the answer.
    EXPECT_FALSE(reached("firstSettingsLoadFinished"));
    EXPECT_FALSE(reached("startPreloader"));
    ASSERT_NE(app->loadingView(), nullptr);
    EXPECT_TRUE(app->loadingView()->visible());
    EXPECT_FALSE(app->loadingView()->isErrorShown());
    EXPECT_TRUE(traced("error").isEmpty()) << traced("error").join(", ").toStdString();

    server().releaseStalled();
    ASSERT_TRUE(pump([&] { return started(); }));
    // The chain picks up where it stood. Had it begun again after the wait, steps would appear
    // twice and the comparison would fail.
    EXPECT_EQ(stepsOnly(stepsAndServer()), kChain);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    EXPECT_FALSE(app->loadingView()->visible());
}

TEST_F(StartupTest, ASettingsAnswerThatNeverEndsIsGivenUpAndTheStartGoesOnWithoutIt) {
    returningPlayer();
    server().setReply("devices/saveInfo", testsupport::FakeReply::success().stalled());
    Network::getInstance()->setIdleTimeout(60000); // a trickle: the client's idle time-out never ends it
    startGame();
    ASSERT_TRUE(pump([&] { return server().stalledCount() == 1; }));
    // Stops 5 s before the give-up time. The 10 s further down then carry the clock 5 s past it,
    // so the two checks enclose the limit.
    run(App::SETTINGS_GIVE_UP_MS - 5000, 500);
    EXPECT_FALSE(reached("firstSettingsLoadFinished")) << "still waited for";
    run(10000, 500);
    // The request is still out, so the pump would hold the clock: move it by hand.
    for (int i = 0; i < 400 && !started(); ++i) {
        // At most 400 rounds of 50 ms add 20 s to the game's clock, while the short real sleep
        // gives work outside that clock a chance to finish.
        run(50);
        QThread::msleep(2);
    }
    ASSERT_TRUE(started());
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    EXPECT_FALSE(app->loadingView()->isErrorShown());
    EXPECT_EQ(traced("error"), QStringList{"start-up"}) << "logged once";

    // The answer that finally comes runs nothing a second time.
    server().releaseStalled();
    // The condition is never true, so pump() uses up its limit and the late answer has time to
    // arrive. Its result is of no interest; the chain compared next must still hold each step
    // once.
    pump([&] { return false; }, 500);
    EXPECT_EQ(stepsOnly(stepsAndServer()), kChain);
}

TEST_F(StartupTest, AModelThatNeverReportsEndsOnTheErrorPanelNamingIt) {
    returningPlayer();
    startGame();
    // At the first model's report the other 27 are still out: one of them is made silent.
    QString silenced;
    // The listener sits on the app, where the models' reports arrive, and acts once: silenced is
    // filled at the first report that does not come from SettingsModel, and later reports return
    // early.
    app->addEventListener(MainModel::INIT, [&](const display::Event& event) {
        const QString name = event.data.toMap().value("model").toString();
        if (!silenced.isEmpty() || name == "SettingsModel") return;
        // The model to silence must not be the one reporting now, since its report is already out.
        // UsernamesoundsModel is the usual choice, and EpisodesettingsModel takes its place when
        // UsernamesoundsModel itself reports first.
        MainModel* quiet = name == "UsernamesoundsModel"
                               ? static_cast<MainModel*>(app->episodesettingsModel())
                               : &Start::current().usernamesoundsModel();
        silenced = name == "UsernamesoundsModel" ? "EpisodesettingsModel" : "UsernamesoundsModel";
        // Without INIT listeners the model may still load, but its report reaches nobody, so the
        // count of models never becomes complete.
        quiet->removeEventListeners(MainModel::INIT);
    });
    ASSERT_TRUE(pump([&] { return !silenced.isEmpty(); }));
    // Stops 1 s short of the bound; the 2 s after the checks lead past it. The panel must be
    // absent before and shown after.
    run(App::STARTUP_TIMEOUT_MS - 1000, 500);
    EXPECT_FALSE(app->loadingView() && app->loadingView()->isErrorShown()) << "not before the bounded wait";
    EXPECT_FALSE(reached("afterModelInit"));
    run(2000, 500);
    ASSERT_NE(app->loadingView(), nullptr);
    EXPECT_TRUE(app->loadingView()->visible());
    EXPECT_TRUE(app->loadingView()->isErrorShown());
    EXPECT_FALSE(started());
    // The log names the step and the missing model, once.
    QStringList messages;
    ASSERT_TRUE(QFile::exists(storagePath() + "/trace.jsonl"));
    for (const QJsonObject& line : testsupport::traceLines(storagePath() + "/trace.jsonl"))
        if (line.value("kind") == "error") messages << line.value("message").toString();
    // Asserted, not merely expected, because first() below needs a list that is not empty.
    ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
    // initModelStart is the last step the chain reached: afterModelInit follows only when all
    // models have reported.
    EXPECT_EQ(messages.first(), "start-up stopped at initModelStart waiting for " + silenced);
}

TEST_F(StartupTest, OneOfferedLanguageIsTakenAndTheFirstPageFollows700msLater) {
    // A fresh installation in a build that offers one language.
    sql("UPDATE settings SET language = NULL, app_id = NULL, language_choices = 'de';"
        "UPDATE tutorials SET status = 2 WHERE kind = 'video_firststart';"
        "UPDATE tutorials SET status = 1 WHERE kind = 'episodeinfo';");
    startGame();
    ASSERT_TRUE(pump([&] { return started(); }));
    EXPECT_EQ(app->settingsModel()->getSettingString("language"), "de");
    EXPECT_EQ(stored("SELECT language FROM settings"), "de");
    // The app_id was set to NULL above, so an id that no longer counts as a first start's must
    // have been made during this start.
    EXPECT_FALSE(SettingsModel::isFirstStartAppId(app->settingsModel()->getSettingString("app_id")));
    EXPECT_FALSE(traced("page").contains(LanguageChoice::PAGE_NAME));
    // From here on the name started means a clock time and hides the fixture's started() for the
    // rest of the test.
    const qint64 checked = timeOf("step", "checkLanguage"), started = timeOf("step", "startApp");
    // Rules out a missing line. With -1 for checkLanguage, a startApp at 700 would give a
    // difference of 701 and pass the check below.
    ASSERT_GE(checked, 0);
    EXPECT_GE(started - checked, 700);
    EXPECT_EQ(traced("step").count("startApp"), 1);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
}

TEST_F(StartupTest, SeveralOfferedLanguagesStartTheServicesThenAskAfter25ms) {
    sql("UPDATE settings SET language = NULL, app_id = NULL, language_choices = 'de,en,fr', game_playing = "
        "1;");
    startGame();
    // startApp is reached before the player is asked anything. The page must still be absent at
    // this moment and present 25 ms later, which pins the delay from both sides.
    ASSERT_TRUE(pump([&] { return reached("startApp"); }));
    EXPECT_FALSE(app->activeLanguageChoice());
    EXPECT_EQ(app->settingsModel()->getSettingInt("game_playing"), 0) << "the open minigame was settled";
    // The clock moves in steps of 5 ms here, so the page's timer comes due at the end of the run
    // and not inside one large step.
    run(25, 5);
    ASSERT_TRUE(app->activeLanguageChoice());
    EXPECT_EQ(app->activeLanguageChoice()->parent(), app->bottomLayer());
    EXPECT_FALSE(started()) << "no first page before the choice";
}

// --- what the start-up's bounded wait guards ---

TEST_F(StartupTest, TheLanguagePageWaitsForThePlayerAsLongAsTheyLike) {
    sql("UPDATE settings SET language = NULL, app_id = NULL, language_choices = 'de,en,fr';");
    startGame();
    ASSERT_TRUE(pump([&] { return app->activeLanguageChoice() != nullptr; }));
    // The wait goes 10 s beyond the start-up's bound. The time the player takes to choose must not
    // count as a start that hangs, so neither an error line nor the panel may appear.
    run(App::STARTUP_TIMEOUT_MS + 10000, 500);
    EXPECT_TRUE(traced("error").isEmpty()) << traced("error").join(", ").toStdString();
    EXPECT_FALSE(app->loadingView() && app->loadingView()->isErrorShown());
    ASSERT_TRUE(app->activeLanguageChoice());
    EXPECT_TRUE(app->activeLanguageChoice()->visible());
    EXPECT_EQ(app->activeLanguageChoice()->parent(), app->bottomLayer());
}

TEST_F(StartupTest, ADownloadScreenThatTakesLongerThanTheBoundIsNoHang) {
    returningPlayer();
    // The gender is set because the download check comes ahead of the intro only once it is
    // chosen. Row 900 is what the check finds missing: a file of day 1, the current day, with sort
    // 0 under the preload limit of 10 and the status 'notloaded'.
    sql("UPDATE variables SET value = 'female' WHERE name = 'geschlecht';"
        "UPDATE settings SET current_day = 1, bgloadsortpreload = 10;"
        "INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) VALUES (900, 1, 0, 'picture', 'tor.jpg', '30008', 'notloaded', 'default', 0, 'default');");
    // The first bytes come at once, the rest only when the test releases them.
    server().setReply("backgroundloads/picture/default/ep1/tor.jpg",
                      testsupport::FakeReply::file(QByteArray(30008, 'p')).stallingAfter(4000));
    startGame();
    // The wrapper is the download screen. It opens because row 900 is missing, and stays because
    // the server holds back all but the first 4000 of the 30008 bytes.
    ASSERT_TRUE(pump([&] { return app->bgloadWrapper() != nullptr; }));
    ASSERT_TRUE(app->activeBackgroundLoader());
    app->activeBackgroundLoader()->setIdleTimeoutMs(0); // the download stays open for as long as it takes
    run(App::STARTUP_TIMEOUT_MS + 10000, 500);
    EXPECT_TRUE(traced("error").isEmpty()) << traced("error").join(", ").toStdString();
    EXPECT_FALSE(app->loadingView() && app->loadingView()->isErrorShown());
    // Asserted again after the long run: the screen could have closed in the meantime, and the
    // next line uses the pointer.
    ASSERT_TRUE(app->bgloadWrapper()) << "still downloading";
    EXPECT_TRUE(app->bgloadWrapper()->visible());
}

// An empty gender stands for a choice not made yet. downloadFirst tells which of two views must
// come up first: the download screen when true, the intro video when false.
struct GateCase {
    const char* gender;
    bool downloadFirst;
};

class StartOfDayGateTest : public StartupTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(StartOfDayGateTest, TheLanguageCheckRunsTheGateOnlyOnceTheGenderIsChosen) {
    // A first install whose day 1 misses a preload file: the intro comes before the download
    // screen, unless the player has already made the gender choice.
    returningPlayer();
    // Status 0 marks the intro as not yet seen, so the intro and the download are both due and
    // only their order is in question.
    sql("UPDATE tutorials SET status = 0 WHERE kind = 'video_firststart';"
        "UPDATE settings SET current_day = 1, bgloadsortpreload = 10;"
        "INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) VALUES (900, 1, 0, 'picture', 'tor.jpg', '30008', 'notloaded', 'default', 0, 'default');");
    // A separate call, because the form with bound values takes a single statement.
    sql("UPDATE variables SET value = ? WHERE name = 'geschlecht'", {QString(GetParam().gender)});
    startGame();
    // Waits for whichever view comes first. The two checks below then demand exactly one of them,
    // so a start that opened both would fail.
    ASSERT_TRUE(pump([&] { return app->videoContainer() || app->bgloadWrapper(); }));
    EXPECT_EQ(app->bgloadWrapper() != nullptr, GetParam().downloadFirst);
    EXPECT_EQ(app->videoContainer() != nullptr, !GetParam().downloadFirst);
}

// The test name is taken from the first character of the gender: for "" that is the terminating
// zero, which gives "NotYetChosen".
INSTANTIATE_TEST_SUITE_P(Genders, StartOfDayGateTest,
                         ::testing::Values(GateCase{"", false}, GateCase{"female", true}),
                         [](const auto& info) { return *info.param.gender ? "Chosen" : "NotYetChosen"; });

// --- upgrades ---

struct UpgradeCase {
    // The version written into the settings row before the start. Patches have to lift it to
    // Config::VERSION.
    int version;
    const char* language; // none: the player has not chosen yet
    // The language_choices expected after the patches. The row holds 'de' beforehand in both
    // cases, so "de,en,fr" can only come from a patch.
    const char* choicesAfter;
    const char* firstPage;
};

class UpgradeTest : public StartupTest, public ::testing::WithParamInterface<UpgradeCase> {
protected:
    // The language page needs its own test, because started() stays false until the player has
    // chosen. For other pages the start must be complete and the page active.
    bool onFirstPage() const {
        const QString page = GetParam().firstPage;
        if (page == LanguageChoice::PAGE_NAME) return app->activeLanguageChoice() != nullptr;
        return started() && app->activePageName() == page;
    }
};

TEST_P(UpgradeTest, AnOlderCopyEndsAtTheNewestVersionAndTheNextStartRunsNoPatch) {
    const UpgradeCase& c = GetParam();
    returningPlayer();
    // An empty QVariant is bound as NULL, which is how the row says that no language has been
    // chosen.
    sql("UPDATE settings SET version = ?, language = ?, language_choices = 'de'",
        {c.version, c.language ? QVariant(QString(c.language)) : QVariant()});
    // The server's answer writes the whole row: it must not put the old row back.
    server().setReply("devices/saveInfo", testsupport::FakeReply::success({{"timeout_settings", 300}}));
    startGame();
    ASSERT_TRUE(pump([&] { return onFirstPage() && server().count("devices/saveInfo") == 1; }));
    // The count above says only that the request reached the server. These 100 ms leave room for
    // the answer and for the row it writes.
    run(100);
    EXPECT_TRUE(traced("step").contains(QStringLiteral("startPatch%1").arg(Config::VERSION)));
    // The version is checked in the database and then in the model. If the answer were saved from
    // a copy of the row read before the patches, the old number would come back.
    EXPECT_EQ(stored("SELECT version FROM settings"), QString::number(Config::VERSION));
    EXPECT_EQ(app->settingsModel()->getSettingInt("version"), Config::VERSION);
    EXPECT_EQ(stored("SELECT language_choices FROM settings"), c.choicesAfter);
    EXPECT_EQ(app->settingsModel()->getSettingString("language_choices"), c.choicesAfter);

    quitGame();
    // A fresh trace, so the search below sees the second start alone and not the patch steps of
    // the first.
    ASSERT_TRUE(platform::Trace::instance().open(storagePath() + "/trace.jsonl"));
    startGame();
    // The server keeps counting across the restart, so the second start's request is number 2.
    ASSERT_TRUE(pump([&] { return onFirstPage() && server().count("devices/saveInfo") == 2; }));
    run(100);
    EXPECT_TRUE(traced("step").filter(QStringLiteral("startPatch")).isEmpty())
        << traced("step").join(' ').toStdString();
    EXPECT_EQ(stored("SELECT version FROM settings"), QString::number(Config::VERSION));
}

INSTANTIATE_TEST_SUITE_P(Versions, UpgradeTest,
                         ::testing::Values(UpgradeCase{Config::VERSION - 1, "de", "de", "ContainerPage"},
                                           // Patch 39 offers all three languages again: the player is asked.
                                           UpgradeCase{38, nullptr, "de,en,fr", "LanguageChoice"}),
                         [](const auto& info) { return "Version" + std::to_string(info.param.version); });

// --- the installation's first start ---

class FirstStartTest : public StartupTest, public ::testing::WithParamInterface<bool> {
protected:
    // Lists the flag of each settings request in the order of arrival. A request without the flag
    // reads as false.
    QList<bool> firstStarts() {
        QList<bool> flags;
        for (const testsupport::ReceivedRequest& r : server().requestsFor("devices/saveInfo"))
            flags << r.data.toObject().value("firstStart").toBool();
        return flags;
    }
    // Joins four columns into one text to compare, for example "0/0/5/5": the initial coins, the
    // coins, the lives and their maximum. In SQL a NULL in one column would make the whole text
    // NULL, so the test sets them all.
    QString startValues() {
        return stored("SELECT premium_currency_init || '/' || currency || '/' || lifes || '/' || lifes_max "
                      "FROM settings");
    }
    // Waits until the server has received exactly this many requests and none is still open. The
    // count alone would hold as soon as a request arrives, before its answer has been handled. One
    // request too many also fails, since the count then never matches.
    bool answered(int requests) {
        return pump([&] {
            return server().count("devices/saveInfo") == requests &&
                   !Network::getInstance()->isPending("devices/saveInfo");
        });
    }
};

TEST_P(FirstStartTest, AnInstallationOfflineOnItsFirstStartIsStillNewToTheServerLater) {
    const bool restarted = GetParam();
    sql("UPDATE settings SET language = NULL, app_id = NULL, language_choices = 'de,en,fr', "
        "premium_currency_init = 0, currency = 0, lifes = 5, lifes_max = 5, timeout_settings = 3600;");
    // The queued reply serves the first request and the standing reply the ones after it. A body
    // that is not a proper answer plays the part of the failed connection.
    server().queueReply("devices/saveInfo", testsupport::FakeReply::rawBody("offline"));
    server().setReply("devices/saveInfo",
                      testsupport::FakeReply::success({{"premium_currency_start", 300}, {"lifes_start", 7}}));
    startGame();
    ASSERT_TRUE(pump([&] { return app->activeLanguageChoice() != nullptr; }));
    ASSERT_TRUE(answered(1));
    // The failed answer must leave the start values alone, so that the first real answer can still
    // set them.
    EXPECT_EQ(startValues(), "0/0/5/5");

    if (restarted) {
        // The player closes the game before it ever reached the server.
        quitGame();
        startGame();
        ASSERT_TRUE(pump([&] { return app->activeLanguageChoice() != nullptr; }));
    } else {
        run(SettingsModel::SETTINGS_RETRY_MS + 1000, 1000); // the retry of the failed request
    }
    ASSERT_TRUE(answered(2));
    // Both requests claim a first start, since no usable answer came in between, whether the game
    // was restarted or the same run tried again.
    EXPECT_EQ(firstStarts(), (QList<bool>{true, true}));
    const auto requests = server().requestsFor("devices/saveInfo");
    // The id made on the first start is kept although the server never confirmed it. With a new
    // id, the second request would look like another installation.
    EXPECT_EQ(requests[0].data.toObject().value("app_id"), requests[1].data.toObject().value("app_id"));
    // The 300 coins go into both the initial amount and the balance, and the 7 lives into both the
    // lives and their maximum.
    EXPECT_EQ(startValues(), "300/300/7/7");

    // Once one answer is in, neither a later request nor the next start is a first start, and a
    // second start amount changes nothing.
    server().setReply("devices/saveInfo",
                      testsupport::FakeReply::success({{"premium_currency_start", 500}, {"lifes_start", 9}}));
    // Sends a settings request at once, without waiting for a timer. It is the third, and the
    // first after a good answer.
    app->settingsModel()->deviceSaveStart();
    ASSERT_TRUE(answered(3));
    quitGame();
    startGame();
    ASSERT_TRUE(pump([&] { return app->activeLanguageChoice() != nullptr; }));
    ASSERT_TRUE(answered(4));
    EXPECT_EQ(firstStarts(), (QList<bool>{true, true, false, false}));
    // The standing reply now offers 500 coins and 9 lives. The old values must stay, or each later
    // request would hand out the start amount again.
    EXPECT_EQ(startValues(), "300/300/7/7");
}

// The parameter says whether the second request comes from a restarted game (true) or from the
// retry within the same run (false).
INSTANTIATE_TEST_SUITE_P(Retries, FirstStartTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NextStart" : "SameRun"; });

// --- the first-page walk ---

TEST_F(StartupTest, TheIntroVideoPlaysOnTheFirstStartOnly) {
    returningPlayer();
    // Status 0 makes the intro due, and the empty node_time lets the test see that the walk fills
    // it in.
    sql("UPDATE tutorials SET status = 0 WHERE kind = 'video_firststart'; UPDATE settings SET node_time = "
        "NULL;");
    startGame();
    ASSERT_TRUE(pump([&] { return app->videoContainer() != nullptr; }));
    media::VideoView* video = app->videoContainer();
    EXPECT_TRUE(video->source().toLocalFile().endsWith("assets/video/intromitsound.mp4"))
        << video->source().toString().toStdString();
    // Seen as soon as it starts: closing the app during the video does not show it again.
    EXPECT_EQ(stored("SELECT status FROM tutorials WHERE kind = 'video_firststart'"), "2");
    EXPECT_EQ(app->settingsModel()->getSettingString("node_time"), "23:12") << "the first chapter's time";
    // The walk stops at the video, and no page becomes active before it has ended.
    EXPECT_TRUE(app->activePageName().isEmpty());
    EXPECT_TRUE(started()) << "the walk shows the video: no start-up time-out behind it";

    video->stop(); // as if it had played through
    ASSERT_TRUE(pump([&] { return app->activePageName() == "ContainerPage"; }));
    EXPECT_EQ(app->videoContainer(), nullptr);

    // The trace is not opened anew here, so the loadFirstPage count at the end covers both starts.
    quitGame();
    startGame();
    ASSERT_TRUE(pump([&] { return app->activePageName() == "ContainerPage"; }));
    EXPECT_EQ(app->videoContainer(), nullptr);
    EXPECT_EQ(traced("step").count("loadFirstPage"), 3); // video, its end, and the second start
}

TEST_F(StartupTest, TheIntroVideoWithSoundPlaysThroughAndTheWalkGoesOn) {
    // The real file, decoded by the media backend in real time (a few seconds).
    returningPlayer();
    sql("UPDATE tutorials SET status = 0 WHERE kind = 'video_firststart';");
    startGame();
    ASSERT_TRUE(pump([&] { return app->videoContainer() != nullptr; }));
    // The view goes away by itself once it has faded out, so the test holds it through a pointer
    // that then turns null.
    QPointer<media::VideoView> video(app->videoContainer());
    // Waits in real time, since the file is decoded in real time. The wait also ends when the view
    // has vanished, which lets the next line report that case by name.
    ASSERT_TRUE(testsupport::waitUntil([&] { return video.isNull() || video->hasStarted(); }, 10000));
    ASSERT_TRUE(video) << "the video ended before it began";
    QElapsedTimer playing;
    playing.start();
    // The very large first limit keeps pump() from giving up on the game's clock while the video
    // plays in real time.
    ASSERT_TRUE(pump([&] { return app->activePageName() == "ContainerPage"; }, 1000000000, 20000, 1));
    // Measured with a real timer. The bound of 5.5 s leaves slack below the seven seconds and is
    // still far more than a video that failed to play would take.
    EXPECT_GE(playing.elapsed(), 5500) << "it played its seven seconds, it did not fail";
    // Its last picture fades away over the first page, then the overlay goes.
    EXPECT_TRUE(pump([&] { return video.isNull(); }, qint64(VideoContainer::FADE_OUT_SECONDS * 1000) + 100));
}

// One round of a chapter skip: the mark set on App, the stored genderchoice, the page expected
// after the reload, and the mark left afterwards. In {2, 0, "GenderChoice", 0} the profile is
// asked for and the mark is used up; the other rounds go to the main page and keep their mark.
struct SkipCase {
    int lastSkipChapter;
    int genderchoice;
    const char* page;
    int skipAfter;
};

class GenderGateTest : public StartupTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(GenderGateTest, AChapterSkipAsksForTheProfileOnlyWhenItHasNotBeenMade) {
    const SkipCase& c = GetParam();
    returningPlayer();
    sql(QByteArray("UPDATE settings SET genderchoice = ")
            .append(QByteArray::number(c.genderchoice))
            .constData());
    // The game first starts normally with no mark set. The mark is set only afterwards, so the
    // walk that reads it is the one after the reload.
    startGame();
    ASSERT_TRUE(pump([&] { return started(); }));
    // The skip's reload: the mark lives on App across it.
    app->setLastSkipChapter(c.lastSkipChapter);
    app->reload();
    ASSERT_TRUE(pump([&] { return app->activePageName() == c.page && started(); }))
        << app->activePageName().toStdString();
    EXPECT_EQ(app->lastSkipChapterSort(), c.skipAfter);
    EXPECT_TRUE(app->activePage() && app->activePage()->visible());
}

INSTANTIATE_TEST_SUITE_P(Skips, GenderGateTest,
                         ::testing::Values(SkipCase{2, 0, "GenderChoice", 0},          // asked, once
                                           SkipCase{50000, 0, "ContainerPage", 50000}, // the first chapter
                                           SkipCase{2, 1, "ContainerPage", 2},         // made already
                                           SkipCase{0, 0, "ContainerPage", 0}));

TEST_F(StartupTest, TheProfileHandsBackToTheWalk) {
    returningPlayer();
    startGame();
    ASSERT_TRUE(pump([&] { return started(); }));
    // A mark above 0, with the profile not made yet, is what leads the reload to GenderChoice.
    app->setLastSkipChapter(3);
    app->reload();
    ASSERT_TRUE(pump([&] { return app->activePageName() == "GenderChoice"; }));
    auto* page = dynamic_cast<GenderChoice*>(app->activePage());
    ASSERT_NE(page, nullptr);
    run(400);
    page->weiterButton()->dispatchEventWith(display::Button::TRIGGERED, true);
    run(500);
    page->nameInput()->setText("ANNA");
    page->fertigButton()->dispatchEventWith(display::Button::TRIGGERED, true);
    ASSERT_TRUE(pump([&] { return app->activePageName() == "ContainerPage"; }));
    // This is the value that stops a later chapter skip from asking again, as in the round {2, 1,
    // "ContainerPage", 2} above.
    EXPECT_EQ(stored("SELECT genderchoice FROM settings"), "1");
    // The name was typed as "ANNA": it is stored with only its first letter as a capital.
    EXPECT_EQ(stored("SELECT username FROM settings"), "Anna");
}

TEST_F(StartupTest, TheEpisodeIntroShowsUntilItsStartIsPressed) {
    returningPlayer();
    // Status 0 makes the episode intro due. Pressing its start button sets it to 1, which is why
    // the second start goes straight to the main page.
    sql("UPDATE tutorials SET status = 0 WHERE kind = 'episodeinfo';");
    startGame();
    ASSERT_TRUE(pump([&] { return app->activePageName() == "Episodeinfo"; }));
    // The page removes itself after it has left, so a pointer that turns null is needed for the
    // check further down.
    QPointer<Episodeinfo> page = dynamic_cast<Episodeinfo*>(app->activePage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currentEpisode(), 1);
    EXPECT_FALSE(page->skipBgload());
    EXPECT_TRUE(page->visible());
    ASSERT_TRUE(page->startButton()->visible()) << "the day's media are in: the start shows at once";
    run(70000, 1000); // reading takes the player as long as it takes: no error panel
    EXPECT_FALSE(app->loadingView() && app->loadingView()->isErrorShown());

    page->startButton()->dispatchEventWith(display::Button::TRIGGERED, true);
    ASSERT_TRUE(pump([&] { return app->activePageName() == "ContainerPage"; }));
    EXPECT_EQ(stored("SELECT status FROM tutorials WHERE kind = 'episodeinfo'"), "1");
    run(400);
    EXPECT_FALSE(page) << "it left to the left, and went with its pictures";

    quitGame();
    startGame();
    ASSERT_TRUE(pump([&] { return started(); }));
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    // The trace holds the pages of both starts, so only its tail is searched, from one entry
    // before the last ContainerPage. With Episodeinfo, ContainerPage, ContainerPage the tail is
    // the last two and passes; an intro shown again just before the final page would be part of
    // it.
    EXPECT_FALSE(traced("page").mid(traced("page").lastIndexOf("ContainerPage") - 1).contains("Episodeinfo"));
}

TEST_F(StartupTest, ADeclinedDownloadPassesItsFlagToTheEpisodeIntro) {
    returningPlayer();
    sql("UPDATE tutorials SET status = 0 WHERE kind = 'episodeinfo'; UPDATE settings SET current_day = 2;");
    startGame();
    ASSERT_TRUE(pump([&] { return started(); }));
    QVariantList needed;
    // Added after the start has finished, so the list holds only what the direct call to
    // loadFirstPage() brings about.
    app->addEventListener(App::BGLOAD_NEEDED, [&](const display::Event& e) { needed << e.data; });
    app->loadFirstPage(true); // the gate's view was declined: no download check
    // Checked without pumping: loadFirstPage() has made the page active by the time it returns.
    ASSERT_EQ(app->activePageName(), "Episodeinfo");
    auto* page = dynamic_cast<Episodeinfo*>(app->activePage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->skipBgload());
    ASSERT_EQ(needed.size(), 1) << "the page reports the day whose media are missing";
    EXPECT_EQ(needed[0].toMap().value("day").toInt(), 2);
    EXPECT_TRUE(page->startButton()->visible());
}

TEST_F(StartupTest, TheMainPageFadesInAndTheFlowTestHearsTheAppIsReady) {
    returningPlayer();
    // Must be set before startGame(), so that the start already sees a flow test as active.
    AppServices::hooks().ablauftestActive = [] { return true; };
    QVariantList heard;
    startGame();
    // The app exists once startGame() returns, but the chain has yet to run to its end under
    // pump(), so the listener is in time for the event.
    app->addEventListener(App::ABLAUFTEST_UPDATE, [&](const display::Event& e) { heard << e.data; });
    // The last argument makes pump() take fine steps. With coarse ones the fade would be well
    // under way when started() is noticed, and the alpha below 0.1 could not be seen.
    ASSERT_TRUE(pump([&] { return started(); }, 20000, 8000, 1));
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    EXPECT_LT(app->bottomLayer()->alpha(), 0.1);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].toMap().value("kind"), "app_ready");
    run(600);
    EXPECT_DOUBLE_EQ(app->bottomLayer()->alpha(), 1);
    EXPECT_TRUE(app->activeContainerPage() && app->activeContainerPage()->visible());
}

TEST_F(StartupTest, AStoryInAChatKindStartsInItsAlternativeChatWithoutTheFade) {
    returningPlayer();
    // The settings row refers to the new chat kind by its id 3, which makes the walk open that
    // kind's chat in place of the main page.
    sql("INSERT INTO chat_kinds (id, username_left, username_right, text_id) VALUES (3, 'a', 'b', 'kind_3');"
        "UPDATE settings SET current_chatkind = 3;");
    startGame();
    ASSERT_TRUE(pump([&] { return started(); }));
    EXPECT_NE(app->activePageName(), "ContainerPage");
    EXPECT_DOUBLE_EQ(app->bottomLayer()->alpha(), 1) << "the page layer does not fade in";
    run(1100);
    ASSERT_TRUE(app->chatkind()) << "the chat kind's chat is built under its fade text";
    // The cast brings the chat to the same pointer type as activePage(), so the two can be
    // compared.
    EXPECT_EQ(app->activePage(), static_cast<Page*>(app->chatkind()));
}

TEST_F(StartupTest, TheSupportLinkSavesTheGameQuietlyBeforeTheFormOpens) {
    returningPlayer();
    sql("UPDATE settings SET currency = 40;");
    server().storeSavegames();
    startGame();
    ASSERT_TRUE(pump([&] { return started(); }));
    // The sink is one shared instance, so links recorded earlier are dropped before the count
    // below.
    testsupport::LinkSink::instance().opened.clear();
    app->gotoContactForm();
    // The link is recorded as soon as the call returns, while the save's request is waited for
    // further down: opening the form does not depend on the server's answer.
    ASSERT_EQ(testsupport::LinkSink::instance().opened.size(), 1);
    EXPECT_TRUE(testsupport::LinkSink::instance().opened.first().startsWith(Config::CONTACT_PAGE));
    ASSERT_TRUE(pump([&] { return server().count("savegames/create") == 1; }));
    const QJsonObject record =
        server().requestsFor("savegames/create").first().data.toObject().value("savegame_data").toObject();
    // The flag travels inside the savegame's own settings and marks the save as automatic.
    EXPECT_TRUE(record.value("settings").toObject().value("automatic").toBool());
    run(500);
    EXPECT_EQ(stored("SELECT currency FROM settings"), "40") << "an automatic save keeps the coins";
}

TEST_F(StartupTest, TheStoryEnginesRelaysReachTheHub) {
    returningPlayer();
    startGame();
    ASSERT_TRUE(pump([&] { return started(); }));
    // A reference to static relays, which exist without a hub. That is why it can still be used
    // after quitGame() below.
    NodesModel::Relays& relays = NodesModel::relays();
    // Each relay must be set before the calls below use it, and the start is what fills them in.
    ASSERT_TRUE(relays.isNextNodeNewType && relays.removeNodeEntry && relays.removeAllNodes &&
                relays.prepareNextChapter);
    Node node;
    node.id = 12;
    node.chat_type_id = 1;
    EXPECT_FALSE(relays.isNextNodeNewType(node)) << "no chat page open: the same block";
    relays.removeNodeEntry(node); // nobody to tell: nothing happens
    relays.removeAllNodes(1);
    quitGame();
    EXPECT_FALSE(relays.isNextNodeNewType(node)) << "without a hub the relay answers, it does not crash";
}

} // namespace
