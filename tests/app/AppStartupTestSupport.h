#pragma once
// The whole game started in the test process, as the entry point starts it: the hub as root of a
// 640 by 1136 stage, a storage folder of its own holding a copy of the shipped database (which a
// test may change before the start), the baked assets, the manual clock, the trace, and a fake
// game server when the test wants one. pump() turns the event loop, drains the database queue
// and moves the clock on until a condition holds.
#include "app/App.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/AppServices.h"
#include "data/DBConnection.h"
#include "data/Network.h"
#include "data/SettingsModel.h"
#include "frame/Page.h"
#include "platform/Trace.h"
#include "platform/device/Storage.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "support/DbFixture.h"
#include "support/FakeGameServer.h"
#include "support/GameTurns.h"
#include "support/QueueFixture.h"
#include "support/TestHub.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class StartStage : public ::testing::Test {
protected:
    void SetUp() override {
        clock().cancelAll();
        clock().useManual();
        AppServices::reset();
        App::ablauftestFactory() = {};
        Config* config = Config::getInstance();
        config->updateMetrics(640, 1136);
        config->setUrl(QString());
        MyAssetManager::getInstance()->purge();
        MyAssetManager::getInstance()->setAssetsRoot(TEST_ASSETS_DIR);
        previousFolder_ = device::Storage::applicationFolder();
        previousStorage_ = device::Storage::applicationStorage();
        device::Storage::setApplicationFolder(QFileInfo(QStringLiteral(TEST_ASSETS_DIR)).absolutePath());
        device::Storage::setApplicationStorage(storage_.path());
        ASSERT_TRUE(QDir().mkpath(storage_.filePath(QStringLiteral("assets/db"))));
        ASSERT_TRUE(QFile::copy(DbFixture::shippedPath(), workingCopy()));
        QFile::setPermissions(workingCopy(), QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(platform::Trace::instance().open(storage_.filePath(QStringLiteral("trace.jsonl"))));
        Network::getInstance()->setIdleTimeout(1500);
        DBConnection::getInstance()->setTransactionDelay(0);
    }

    void TearDown() override {
        stage_.reset(); // the hub and everything on it
        if (server_) {
            server_->releaseStalled();
            // A request still out would hold its path into the next test.
            testsupport::waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); }, 3000);
            server_.reset();
        }
        DBConnection::getInstance()->waitForIdle();
        DBConnection::getInstance()->close();
        platform::Trace::instance().close();
        Network::getInstance()->setIdleTimeout(Network::IDLE_TIMEOUT_MS);
        Config::getInstance()->setUrl(QString());
        MyAssetManager::getInstance()->purge();
        MyAssetManager::getInstance()->setAssetsRoot(QString());
        device::Storage::setApplicationFolder(previousFolder_);
        device::Storage::setApplicationStorage(previousStorage_);
        App::ablauftestFactory() = {};
        AppServices::reset();
        clock().cancelAll();
        clock().useReal();
    }

    static timekeeping::Clock& clock() { return timekeeping::Clock::instance(); }

    QString workingCopy() const { return storage_.filePath(QStringLiteral("assets/db/") + Config::DB_NAME); }

    // Statements on the stored database before the game opens it.
    void sql(const char* statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(workingCopy().toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, statements, nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << statements;
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // One statement with values bound to its ? in order, before the game opens the database.
    void sql(const char* statement, const QVariantList& values) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(workingCopy().toUtf8().constData(), &db), SQLITE_OK);
        testsupport::rawExec(db, statement, values);
        sqlite3_close(db);
    }
    // One value of the stored database, as text ("<none>" without a row); waits for the queue.
    QString stored(const char* query) {
        DBConnection::getInstance()->waitForIdle();
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(workingCopy().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, query, -1, &stmt, nullptr), SQLITE_OK) << query;
        QString result = QStringLiteral("<none>");
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result = text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QStringLiteral("<null>");
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    }

    // A returning player: the language chosen, an installation id, the intro video seen.
    void returningPlayer() {
        sql("UPDATE settings SET language = 'de', app_id = '0123456789abcdef';"
            "UPDATE tutorials SET status = 2 WHERE kind = 'video_firststart';"
            "UPDATE tutorials SET status = 1 WHERE kind = 'episodeinfo';");
    }

    testsupport::FakeGameServer& server() {
        if (!server_) {
            server_ = std::make_unique<testsupport::FakeGameServer>();
            EXPECT_TRUE(server_->isListening());
            Config::getInstance()->setUrl(server_->baseUrl());
        }
        return *server_;
    }

    // The entry point's part: the stage shows the hub, the hub opens the database.
    void startGame() {
        stage_ = std::make_unique<display::Stage>(QSize(640, 1136));
        app = testsupport::hub();
        stage_->setRootObject(app);
        app->openDatabase();
    }
    // Drops the game as quitting does (the stored database stays for the next start).
    void quitGame() {
        stage_.reset();
        app = nullptr;
        DBConnection::getInstance()->waitForIdle();
        DBConnection::getInstance()->close();
    }

    static void turn(qint64 stepMs = 0) { testsupport::turn(stepMs); }
    static bool pump(const std::function<bool()>& done, qint64 clockMs = 20000, int realMs = 10000,
                     qint64 stepMs = 16) {
        return testsupport::pumpGame(done, clockMs, realMs, stepMs);
    }
    // Turns for ms of game time, whatever happens.
    static void run(qint64 ms, qint64 stepMs = 16) {
        for (qint64 moved = 0; moved < ms; moved += stepMs)
            turn(std::min(stepMs, ms - moved));
        turn(0);
    }

    bool started() const { return app && app->isStarted(); }
    bool reached(const QString& step) const { return traced(QStringLiteral("step")).contains(step); }

    // The names of the trace lines of a kind, in order.
    QStringList traced(const QString& kind) const {
        QStringList names;
        QFile file(storage_.filePath(QStringLiteral("trace.jsonl")));
        if (!file.open(QIODevice::ReadOnly)) return names;
        while (!file.atEnd()) {
            const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
            if (line.value(QStringLiteral("kind")).toString() == kind)
                names << line.value(QStringLiteral("name")).toString();
        }
        return names;
    }

    // The page layer's page of that name that is shown, or null.
    display::DisplayObject* shownPage(const QString& name) const {
        if (!app || !app->bottomLayer()) return nullptr;
        for (display::DisplayObject* child : app->bottomLayer()->children())
            if (child->name() == name && child->visible()) return child;
        return nullptr;
    }

    display::Stage* stage() const { return stage_.get(); }
    QString storagePath() const { return storage_.path(); }

    App* app = nullptr;

private:
    QTemporaryDir storage_;
    QString previousFolder_, previousStorage_;
    std::unique_ptr<display::Stage> stage_;
    std::unique_ptr<testsupport::FakeGameServer> server_;
};
