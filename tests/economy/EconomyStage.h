#pragma once
// The stage the economy's tests run on: the page frame's stage with the price list and the boost
// stocks beside its models, the shipped texts, an optional fake game server, an advert layer
// whose videos the test scripts, and the trace read back for the log lines of refused amounts.
#include "frame/FrameStage.h"

#include "data/Network.h"
#include "economy/Economy.h"
#include "economy/IapsLifesModel.h"
#include "economy/RewardedVideos.h"
#include "frame/Popup.h"
#include "minigame/GameboostsModel.h"
#include "platform/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "support/FakeGameServer.h"
#include "support/TraceFile.h"

#include <QJsonArray>
#include <functional>

// An advert layer whose readiness the test sets and whose shown video ends when the test says.
class ScriptedAdverts : public QObject, public RewardedVideos {
public:
    bool ready = true;
    bool showFails = false;
    QStringList asked, played;
    std::function<void(const QString&)> running;

    bool isAdReady(const QString& type) override {
        asked << type;
        return ready;
    }
    bool playRewardedVideo(const QString& type, std::function<void(const QString&)> cb) override {
        if (showFails || !ready) return false;
        played << type;
        running = std::move(cb);
        return true;
    }
    // The shown video ends with result ("success" or "closed").
    void finish(const QString& result) {
        auto cb = std::move(running);
        running = nullptr;
        if (cb) cb(result);
    }
};

class EconomyStage : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        shippedTexts();
        traceFile_ = traceDir_.filePath(QStringLiteral("t.jsonl"));
        ASSERT_TRUE(platform::Trace::instance().open(traceFile_));
    }
    void TearDown() override {
        if (app) {
            app->advertsAds = nullptr;
            app->settingsModel->setSetting(QStringLiteral("ads_ironsource_active"), 0, false);
        }
        delete adverts;
        adverts = nullptr;
        if (server) {
            testsupport::waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); });
            server.reset();
            QCoreApplication::processEvents();
            Config::getInstance()->setUrl(QString());
        }
        platform::Trace::instance().close();
        FrameStage::TearDown();
    }
    void addModels(testsupport::HubModels& models) override {
        models.add(app->iapsLifesModel);
        models.add(app->gameboostsModel);
    }

    void startServer() {
        server = std::make_unique<testsupport::FakeGameServer>();
        ASSERT_TRUE(server->isListening());
        Config::getInstance()->setUrl(server->baseUrl());
    }
    // Waits until every request to the server has had its answer handled.
    void waitForServer(int expected = -1, const QString& path = QString()) {
        if (expected >= 0) {
            EXPECT_TRUE(testsupport::waitUntil([&] { return server->count(path) >= expected; }, 3000))
                << path.toStdString();
        }
        EXPECT_TRUE(testsupport::waitUntil(
            [] {
                return Network::getInstance()->pendingPaths().isEmpty() &&
                       Network::getInstance()->waitingCount(QStringLiteral("devices/saveEvent")) == 0 &&
                       Network::getInstance()->waitingCount(QStringLiteral("devices/lifeUsed")) == 0;
            },
            3000));
        settle();
    }
    // The tracking events the server received, by kind.
    QList<QJsonObject> events(const QString& kind) const {
        QList<QJsonObject> found;
        for (const testsupport::ReceivedRequest& r : server->requestsFor(QStringLiteral("devices/saveEvent")))
            if (r.data.toObject().value(QStringLiteral("kind")).toString() == kind)
                found << r.data.toObject();
        return found;
    }

    void setSetting(const char* key, const QVariant& value) {
        app->settingsModel->setSetting(QString::fromLatin1(key), value);
    }
    qint64 setting(const char* key) const {
        return app->settingsModel->getSettingInt(QString::fromLatin1(key));
    }

    // An advert layer on the hub with adverts switched on.
    ScriptedAdverts* installAdverts() {
        adverts = new ScriptedAdverts();
        app->advertsAds = adverts;
        setSetting("ads_ironsource_active", 1);
        return adverts;
    }

    // The price list as the server would send it, stored and read back.
    void offers(const QJsonArray& items) {
        app->iapsLifesModel->updateIaps(items);
        advance(200); // past the transaction's start delay
        settle();
    }
    static QJsonObject offer(const char* kind, int sort, int quantity, int price) {
        return {{"description", QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(quantity)},
                {"identifier", QStringLiteral("%1_%2").arg(QLatin1String(kind)).arg(sort)},
                {"icon", "icon"},
                {"kind", QLatin1String(kind)},
                {"sort", sort},
                {"quantity", quantity},
                {"price", price}};
    }

    // The popup's text, or the name of the view it shows.
    QString popupShown() const {
        Popup* p = app->popup();
        if (!p || !p->visible()) return QString();
        if (app->popupDuze && app->popupDuze->parent()) return app->popupDuze->name();
        return p->label() ? p->label()->text() : QString();
    }
    void answerPopup(bool yes) {
        Popup* p = app->popup();
        ASSERT_TRUE(p && p->visible());
        advance(800); // the panel has grown in
        display::Button* button = yes ? p->confirmButton() : p->closeButton();
        ASSERT_TRUE(button);
        tap(button);
        settle();
    }

    // The log lines of the trace so far whose name is name.
    QList<QJsonObject> logLines(const QString& name) const {
        QList<QJsonObject> found;
        for (const QJsonObject& o : testsupport::traceLines(traceFile_))
            if (o.value("kind").toString() == "log" && o.value("name").toString() == name) found << o;
        return found;
    }

    std::unique_ptr<testsupport::FakeGameServer> server;
    ScriptedAdverts* adverts = nullptr;

private:
    QTemporaryDir traceDir_;
    QString traceFile_;
};
