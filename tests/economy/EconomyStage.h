#pragma once
// The stage the economy's tests run on: the page frame's stage with the price list and the boost
// stocks beside its models, the shipped texts, an optional fake game server, the advert layer
// over the scripted advert service, and the trace read back for the refused amounts.
#include "frame/FrameStage.h"

#include "core/Config.h"
#include "data/Network.h"
#include "economy/AdvertsAds.h"
#include "economy/Economy.h"
#include "economy/IapsLifesModel.h"
#include "frame/Popup.h"
#include "minigame/GameboostsModel.h"
#include "platform/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "support/FakeAdvertLayer.h"
#include "support/FakeGameServer.h"
#include "support/TraceFile.h"

#include <QJsonArray>
#include <functional>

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
            delete app->advertsService();
            app->settingsModel()->setSetting(QStringLiteral("ads_ironsource_active"), 0, false);
        }
        adverts = {};
        if (server) {
            testsupport::waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); });
            server.reset();
            QCoreApplication::processEvents();
            Config::getInstance()->setUrl(QString());
        }
        platform::Trace::instance().close();
        FrameStage::TearDown();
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
        app->settingsModel()->setSetting(QString::fromLatin1(key), value);
    }
    qint64 setting(const char* key) const {
        return app->settingsModel()->getSettingInt(QString::fromLatin1(key));
    }

    // A new advert layer on the hub over the scripted advert service, with adverts switched on.
    // Its one video (the default slot, which every type plays through) follows script and has
    // had the time to load.
    void installAdverts(const testsupport::AdvertScript& script = {}) {
        adverts = testsupport::installAdvertLayer(
            app, QStringLiteral("android"),
            [script](testsupport::FakeAdvertService& service) { service.defaultScript = script; });
        setSetting("ads_ironsource_active", 1);
        advance(script.loadMs);
    }
    // Something on the currency overlay: the video tile, with a video ready that pays 5.
    void offerCurrencyVideo() {
        installAdverts();
        setSetting("ad_duze", 5);
    }
    // A script whose video never loads: no video is ever ready.
    static testsupport::AdvertScript noFill() {
        testsupport::AdvertScript script;
        script.loads = false;
        return script;
    }
    // The video the layer plays.
    testsupport::FakeAdvert* video() const {
        return adverts.service ? adverts.service->video(Config::getInstance()->adUnitVideo()) : nullptr;
    }

    // The price list as the server would send it, stored and read back.
    void offers(const QJsonArray& items) {
        app->iapsLifesModel()->updateIaps(items);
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
        if (app->popupDuze() && app->popupDuze()->parent()) return app->popupDuze()->name();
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

    // The refusals of outside amounts in the trace so far (SettingBounds::checkedAmount).
    QList<QJsonObject> amountRefusals() const {
        QList<QJsonObject> found;
        for (const QJsonObject& o : testsupport::traceLines(traceFile_))
            if (o.value("kind").toString() == "error" && o.value("name").toString() == "amount") found << o;
        return found;
    }

    std::unique_ptr<testsupport::FakeGameServer> server;
    testsupport::FakeAdvertLayer adverts;

private:
    QTemporaryDir traceDir_;
    QString traceFile_;
};
