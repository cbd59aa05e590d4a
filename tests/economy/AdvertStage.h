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
#include "support/GameStage.h"
#include "support/GameTurns.h"
#include "support/QueueFixture.h"
#include "support/TestHub.h"
#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>

class AdvertStage : public testsupport::GameStage {
protected:
    AdvertStage() : GameStage(options()) {}
    static Options options() {
        Options o;
        o.settings = "INSERT INTO settings (language, currency, lifes, sound, music, app_id, "
                     "ads_ironsource_active, interstitial_timeout, ask_idfa) "
                     "VALUES ('de', 10, 3, 0, 0, '0123456789abcdef', 1, 0, 0)";
        o.shippedTexts = false;
        return o;
    }

    void SetUp() override {
        Config::getInstance()->setUrl(QString());
        GameStage::SetUp();
        if (HasFatalFailure()) return;
        sql("DELETE FROM adunits");
    }

    void TearDown() override {
        if (app) delete app->advertsService();
        GameStage::TearDown();
        server_.reset();
        Config::getInstance()->setUrl(QString());
        ads = nullptr;
        permission = nullptr;
        events.clear();
        prepare = [](testsupport::FakeAdvertService&) {};
    }
    // Rows first (sql), then start: the models load what the database holds at that moment.
    void start() {
        GameStage::start();
        if (HasFatalFailure()) return;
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

    void sql(const char* statements) { run(statements); }
    QString value(const char* query) {
        settle();
        return GameStage::value(query);
    }

    static timekeeping::Clock& clock() { return timekeeping::Clock::instance(); }
    // In frames of 16 ms, so that tweens run as in play.
    static void advance(qint64 ms) { testsupport::advanceInFrames(ms); }
    testsupport::FakeAdvertService* ads = nullptr;
    testsupport::FakeTrackingPermission* permission = nullptr;
    QList<QJsonObject> events;

private:
    std::unique_ptr<testsupport::FakeGameServer> server_;
};
