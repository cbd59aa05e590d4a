#pragma once
// The stage the advert and tracking tests run on: the hub on a 640 by 1136 stage with the baked
// art, the manual clock, a temporary database made from the shipped schema, the settings and
// advert-unit models, and on request an advert layer over the scripted advert service (and a
// scripted tracking permission) or a fake game server. Recorded events are caught as the
// tracking services would get them.
#include "app/App.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/AppServices.h"
#include "data/DBConnection.h"
#include "data/SettingsModel.h"
#include "economy/AdunitsModel.h"
#include "economy/AdvertsAds.h"
#include "frame/Popup.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"

#include "support/FakeAdvertLayer.h"
#include "support/FakeGameServer.h"
#include "support/GameTurns.h"
#include "support/HubModels.h"
#include "support/QueueFixture.h"
#include "support/TestHub.h"
#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class AdvertStage : public ::testing::Test {
protected:
    void SetUp() override {
        clock().cancelAll();
        clock().useManual();
        AppServices::reset();
        Config::getInstance()->updateMetrics(640, 1136);
        Config::getInstance()->setUrl(QString());
        assets()->purge();
        assets()->setAssetsRoot(TEST_ASSETS_DIR);
        assets()->enqueue("graphics/atlases");
        bool loaded = false;
        assets()->loadQueue([&] { loaded = true; });
        clock().advance(0);
        ASSERT_TRUE(loaded);

        path_ = dir_.filePath(QStringLiteral("VesperineDB-%1.db").arg(++runs_));
        raw_ = testsupport::createSchemaDatabase(path_);
        ASSERT_NE(raw_, nullptr);
        sql("INSERT INTO settings (language, currency, lifes, sound, music, app_id, ads_ironsource_active, "
            "interstitial_timeout, ask_idfa) VALUES ('de', 10, 3, 0, 0, '0123456789abcdef', 1, 0, 0)");
        sql("DELETE FROM adunits");
        const QByteArray theme = testsupport::shippedThemeDescription();
        ASSERT_FALSE(theme.isEmpty());
        testsupport::insertTheme(raw_, theme);
    }

    void TearDown() override {
        if (app) {
            delete app->advertsAds.data();
            models_.detach();
        }
        stage_.reset();
        models_.clear();
        DBConnection::getInstance()->waitForIdle();
        DBConnection::getInstance()->close();
        sqlite3_close(raw_);
        server_.reset();
        Config::getInstance()->setUrl(QString());
        assets()->purge();
        assets()->setAssetsRoot(QString());
        AppServices::reset();
        clock().cancelAll();
        clock().useReal();
        app = nullptr;
        ads = nullptr;
        permission = nullptr;
        events.clear();
        prepare = [](testsupport::FakeAdvertService&) {};
    }
    // A fresh stage for the next case of a table (the test's own state is the test's to reset).
    void restart() {
        TearDown();
        SetUp();
    }

    // Rows first (sql), then start: the models load what the database holds at that moment.
    void start() {
        ASSERT_TRUE(testsupport::openGameConnection(path_));
        stage_ = std::make_unique<display::Stage>(QSize(640, 1136));
        app = testsupport::hub();
        stage_->setRootObject(app);
        models_.buildCore(app);
        models_.add(app->adunitsModel);
        settle();
        // Every recorded event, as the hub hands it to the tracking services.
        AppServices::hooks().trackEvent = [this](const QJsonObject& payload) { events.append(payload); };
    }

    // The advert layer of a phone of that system over the scripted service, initialised.
    AdvertsAds* layer(const QString& os = QStringLiteral("android")) {
        const testsupport::FakeAdvertLayer made = testsupport::installAdvertLayer(app, os, prepare);
        ads = made.service;
        permission = made.permission;
        return made.layer;
    }
    // Scripts the service before the layer is made.
    std::function<void(testsupport::FakeAdvertService&)> prepare = [](testsupport::FakeAdvertService&) {};

    // The kinds of the recorded events, in order.
    QStringList eventKinds() const {
        QStringList kinds;
        for (const QJsonObject& e : events)
            kinds << e.value(QStringLiteral("kind")).toString();
        return kinds;
    }
    // The text of the shared popup while it is up; empty when none is shown. The test database
    // has no texts, so a popup of a text key shows the key.
    QString popupText() const {
        Popup* popup = app->popup();
        return popup && popup->visible() ? popup->label()->text() : QString();
    }

    testsupport::FakeGameServer& server() {
        if (!server_) {
            server_ = std::make_unique<testsupport::FakeGameServer>();
            EXPECT_TRUE(server_->isListening());
            Config::getInstance()->setUrl(server_->baseUrl());
        }
        return *server_;
    }

    void sql(const char* statements) { testsupport::rawExec(raw_, statements); }
    // The shipped texts, for what a player would read (before start).
    void shippedTexts() { testsupport::insertShippedTexts(raw_); }
    QPointF centreOf(const display::DisplayObject* obj) const { return obj->getBounds(nullptr).center(); }
    void tap(const display::DisplayObject* obj) { stage_->tap(centreOf(obj)); }
    QString value(const char* query) {
        settle();
        DBConnection::getInstance()->waitForIdle();
        return testsupport::rawValue(raw_, query);
    }
    void screenshot(const QString& name) {
        QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
        EXPECT_TRUE(stage_->saveScreenshot(QStringLiteral(TEST_OUTPUT_DIR "/") + name + ".png"));
    }

    static timekeeping::Clock& clock() { return timekeeping::Clock::instance(); }
    static void settle() { testsupport::settleQueue(); }
    // In frames of 16 ms, so that tweens run as in play.
    static void advance(qint64 ms) { testsupport::advanceInFrames(ms); }
    display::Stage* stage() const { return stage_.get(); }
    static MyAssetManager* assets() { return MyAssetManager::getInstance(); }

    App* app = nullptr;
    testsupport::FakeAdvertService* ads = nullptr;
    testsupport::FakeTrackingPermission* permission = nullptr;
    QList<QJsonObject> events;

private:
    QTemporaryDir dir_;
    int runs_ = 0;
    QString path_;
    sqlite3* raw_ = nullptr;
    std::unique_ptr<display::Stage> stage_;
    std::unique_ptr<testsupport::FakeGameServer> server_;
    testsupport::HubModels models_;
};
