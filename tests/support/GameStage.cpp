#include "support/GameStage.h"

#include "app/App.h"

#include "app/StartScope.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/AppServices.h"
#include "data/DBConnection.h"
#include "platform/display/DisplayObject.h"
#include "platform/time/Clock.h"
#include "support/QueueFixture.h"
#include "support/SchemaDatabase.h"
#include "support/TestHub.h"

#include <QDir>
#include <QFile>

namespace testsupport {

void GameStage::SetUp() {
    timekeeping::Clock::instance().cancelAll();
    timekeeping::Clock::instance().useManual();
    AppServices::reset();
    Config::getInstance()->updateMetrics(640, 1136);
    assets()->purge();
    assets()->setAssetsRoot(TEST_ASSETS_DIR);
    assets()->enqueue("graphics/atlases");
    assets()->enqueue("graphics/content/bgs");
    bool loaded = false;
    assets()->loadQueue([&] { loaded = true; });
    timekeeping::Clock::instance().advance(0);
    ASSERT_TRUE(loaded) << "the baked art did not load";

    // A table's next case sets up again in the same folder: a fresh file each time.
    path_ = dir_.filePath(QStringLiteral("VesperineDB.db"));
    QFile::remove(path_);
    failedSql.clear();
    raw_ = createSchemaDatabase(path_);
    ASSERT_NE(raw_, nullptr);
    if (!options_.settings.isEmpty()) run(options_.settings.constData());
    if (options_.shippedTheme) {
        const QByteArray theme = shippedThemeDescription();
        ASSERT_FALSE(theme.isEmpty()) << "the shipped theme is missing";
        insertTheme(raw_, theme);
    }
    if (options_.shippedTexts) shippedTexts(options_.textsLeftOut);
}

void GameStage::TearDown() {
    stage_.reset(); // takes the hub, and with it the start and every page on it
    app = nullptr;
    DBConnection::getInstance()->waitForIdle();
    DBConnection::getInstance()->close();
    // The reporter names this fixture: a later test's failing statement must not reach it.
    DBConnection::getInstance()->setErrorReporter(nullptr);
    sqlite3_close(raw_);
    raw_ = nullptr;
    assets()->purge();
    assets()->setAssetsRoot(QString());
    AppServices::reset();
    timekeeping::Clock::instance().cancelAll();
    timekeeping::Clock::instance().useReal();
}

void GameStage::start() {
    bool loaded = false;
    assets()->loadQueue([&] { loaded = true; });
    timekeeping::Clock::instance().advance(0);
    ASSERT_TRUE(loaded) << "the art queued by the test did not load";

    // The hub on the stage begins a start of its own (layers, no models yet).
    stage_ = std::make_unique<display::Stage>(QSize(640, 1136));
    app = hub();
    stage_->setRootObject(app);
    ASSERT_TRUE(
        openGameConnection(path_, [this](const QString& sql, const QString&) { failedSql.append(sql); }));

    // The start-up's model steps without its server, preloader and first page.
    const QString error = buildStart(*app);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

void GameStage::quit() {
    stage_.reset();
    app = nullptr;
    // What the start handed over on its way is written; start() opens the file again.
    DBConnection::getInstance()->waitForIdle();
    DBConnection::getInstance()->close();
}

void GameStage::startWritingQueue() {
    auto* scope = dynamic_cast<StartScope*>(app->startScope());
    ASSERT_NE(scope, nullptr);
    scope->prepareChatServices();
}

void GameStage::run(const char* sql) {
    rawExec(raw_, sql);
}

void GameStage::run(const char* sql, const QVariantList& values) {
    rawExec(raw_, sql, values);
}

void GameStage::shippedTexts(const QStringList& except) {
    insertShippedTexts(raw_, except);
}

QString GameStage::value(const char* sql, const QVariantList& values) {
    DBConnection::getInstance()->waitForIdle();
    return values.isEmpty() ? rawValue(raw_, sql) : rawValue(raw_, sql, values);
}

void GameStage::settle() {
    settleQueue();
}

void GameStage::advance(qint64 ms) {
    timekeeping::Clock::instance().advance(ms);
    settle();
}

QPointF GameStage::centreOf(const display::DisplayObject* obj) {
    return obj->getBounds(nullptr).center();
}

void GameStage::tap(const display::DisplayObject* obj) {
    stage_->tap(centreOf(obj));
}

void GameStage::tap(QPointF at) {
    stage_->tap(at);
}

void GameStage::screenshot(const QString& name) {
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    EXPECT_TRUE(stage_->saveScreenshot(QStringLiteral(TEST_OUTPUT_DIR "/") + name + ".png"));
}

MyAssetManager* GameStage::assets() {
    return MyAssetManager::getInstance();
}

} // namespace testsupport
