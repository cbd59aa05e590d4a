/*
 * Plays the game inside the test process, on a manual clock and a stage of 640 x 1136, so that a
 * test can reach its objects directly. The constructor points process-wide singletons at the given
 * storage and server and opens the database; the destructor lets pending work end and resets them,
 * so two of these games must not live at once. In between, tap acts on an object while pump and
 * run move the game on, and the longer walks are built from these three.
 */
#include "InProcessGame.h"

#include "contacts/PhoneCall.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/AppServices.h"
#include "data/DBConnection.h"
#include "data/Network.h"
#include "frame/LanguageChoice.h"
#include "frame/LanguageChoiceOption.h"
#include "frame/Popup.h"
#include "platform/Trace.h"
#include "platform/device/Storage.h"
#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "story/NodesModel.h"
#include "storyview/Episodeinfo.h"
#include "support/FakeGameServer.h"
#include "support/GameTurns.h"
#include "support/QueueFixture.h"
#include "support/TestHub.h"
#include "support/TraceFile.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
timekeeping::Clock& gameClock() {
    return timekeeping::Clock::instance();
}
} // namespace

// Error lines come back whole, as compact JSON, so that a failed check can print every field;
// other kinds give just their name.
QStringList traced(const QString& file, const QString& kind) {
    QStringList out;
    for (const QJsonObject& o : testsupport::traceLines(file))
        if (o.value("kind").toString() == kind)
            out << (kind == QLatin1String("error")
                        ? QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))
                        : o.value("name").toString());
    return out;
}

InProcessGame::InProcessGame(const QString& storage, const QString& serverUrl)
    : storage_(storage), trace_(storage + QStringLiteral("/inprocess.jsonl")) {
    gameClock().cancelAll();
    gameClock().useManual();
    AppServices::reset();
    App::ablauftestFactory() = {};
    Config::getInstance()->updateMetrics(640, 1136);
    Config::getInstance()->setUrl(serverUrl);
    MyAssetManager::getInstance()->purge();
    MyAssetManager::getInstance()->setAssetsRoot(TEST_ASSETS_DIR);
    // Read before the setters below replace them, since the destructor puts these two values back.
    previousFolder_ = device::Storage::applicationFolder();
    previousStorage_ = device::Storage::applicationStorage();
    // The application folder is the one holding the assets folder: /src/assets gives /src.
    device::Storage::setApplicationFolder(QFileInfo(QStringLiteral(TEST_ASSETS_DIR)).absolutePath());
    device::Storage::setApplicationStorage(storage);
    // Opened before the hub is put on the stage and the database is opened, so that what they
    // trace is kept.
    EXPECT_TRUE(platform::Trace::instance().open(trace_));
    stage_ = std::make_unique<display::Stage>(QSize(640, 1136));
    app = testsupport::hub();
    stage_->setRootObject(app);
    app->openDatabase();
}

InProcessGame::~InProcessGame() {
    // Requests get up to five seconds to end; after that the teardown goes on regardless.
    testsupport::waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); }, 5000);
    // The model's unwritten changes are flushed before the wait below, so that the wait covers
    // them too.
    if (App::hasInstance() && testsupport::hub()->nodesModel())
        testsupport::hub()->nodesModel()->flushWrites();
    DBConnection::getInstance()->waitForIdle();
    stage_.reset();
    app = nullptr;
    // Waits a second time because taking the stage down can cause new database work, which must
    // end before the connection closes.
    DBConnection::getInstance()->waitForIdle();
    DBConnection::getInstance()->close();
    platform::Trace::instance().close();
    Config::getInstance()->setUrl(QString());
    MyAssetManager::getInstance()->purge();
    MyAssetManager::getInstance()->setAssetsRoot(QString());
    device::Storage::setApplicationFolder(previousFolder_);
    device::Storage::setApplicationStorage(previousStorage_);
    AppServices::reset();
    gameClock().cancelAll();
    gameClock().useReal();
}

bool InProcessGame::pump(const std::function<bool()>& done, qint64 clockMs, int realMs) {
    return testsupport::pumpGame(done, clockMs, realMs);
}

// The end is fixed in clock time before pumping: run(600) started at 5000 ends once the clock
// shows 5600. The extra second lets that condition end the pump and not the limit.
void InProcessGame::run(qint64 ms) {
    const qint64 until = gameClock().elapsed() + ms;
    pump([&] { return gameClock().elapsed() >= until; }, ms + 1000);
}

// A failed ASSERT leaves only this method, so the caller still goes on to its next step.
void InProcessGame::tap(display::DisplayObject* object) {
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->stage(), nullptr);
    if (onTap) onTap();
    // The centre is worked out in stage coordinates at the moment of the tap, so an object that
    // has moved is hit where it now is.
    stage_->tap(object->getBounds(stage_.get()).center());
}

void InProcessGame::walkToContactList(const QString& language) {
    ASSERT_TRUE(
        pump([&] { return app->activeLanguageChoice() && app->activeLanguageChoice()->isOnStage(); }));
    run(600);
    // The preselected tile stays the choice when no option has the asked language.
    LanguageChoiceOption* tile = app->activeLanguageChoice()->selectedOption();
    for (LanguageChoiceOption* option : app->activeLanguageChoice()->options())
        if (option->language == language) tile = option;
    ASSERT_NE(tile, nullptr) << language.toStdString();
    tap(tile);
    tap(app->activeLanguageChoice()->confirmButton());
    // Looks the button up afresh on each call, as the active page changes while pumping; null
    // until an Episodeinfo page shows a visible one.
    auto startButton = [&]() -> display::DisplayObject* {
        auto* intro = dynamic_cast<Episodeinfo*>(app->activePage());
        return intro && intro->startButton() && intro->startButton()->visible() ? intro->startButton()
                                                                                : nullptr;
    };
    ASSERT_TRUE(pump([&] { return startButton() != nullptr; }, 60000, 30000))
        << traced("page").join(' ').toStdString();
    run(1000);
    tap(startButton());
    ASSERT_TRUE(pump([&] { return app->activePageName() == QLatin1String("ContainerPage"); }))
        << traced("page").join(' ').toStdString();
}

void InProcessGame::declineFirstCall() {
    // Null as long as no PhoneCall is active, so the wait below tests it before touching its
    // buttons.
    auto call = [&] { return dynamic_cast<PhoneCall*>(app->activePhoneCall()); };
    ASSERT_TRUE(pump([&] { return call() && call()->visible() && call()->declineButton()->visible(); }));
    run(1000);
    tap(call()->declineButton());
    // Declining brings up a popup, which is answered through its info button before the walk ends.
    ASSERT_TRUE(pump([&] { return app->popup() && app->popup()->visible(); }));
    run(800);
    tap(app->popup()->infoButton());
    run(1000);
}

// A hidden popup counts as none, so a child left in it is not returned.
display::DisplayObject* InProcessGame::shownPopupChild(const char* name) const {
    return app->popup() && app->popup()->visible() ? app->popup()->getChildByName(name, true) : nullptr;
}
