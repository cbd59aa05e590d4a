#pragma once
// The stage the download tests run on: the hub and a start with its models on a temporary
// database, the manual clock for the game's timers, the fake game server as file store (real time
// for the transfers), a temporary application storage, and the one download queue of the run.
#include "frame/PopupTestSupport.h"

#include "media/Backgroundloader.h"
#include "media/BackgroundloadsModel.h"
#include "media/GalleriesModel.h"
#include "media/ReflinksModel.h"
#include "platform/device/Storage.h"
#include "support/FakeGameServer.h"
#include "support/TestHub.h"

#include <QDirIterator>
#include <QFileInfo>

class DownloadStage : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        ASSERT_TRUE(server.isListening());
        previousStorage_ = device::Storage::applicationStorage();
        device::Storage::setApplicationStorage(storage.path());
        Config::getInstance()->setUrl(server.baseUrl());
        run("UPDATE settings SET current_day = 1, bgloadsortpreload = 10, backgroundload = 1");
    }

    void TearDown() override {
        if (App::hasInstance()) {
            App* hub = testsupport::hub();
            delete hub->activeBackgroundLoader();
            hub->setBackgroundLoader(nullptr);
        }
        Config::getInstance()->setUrl(QString());
        device::Storage::setApplicationStorage(previousStorage_);
        PopupStage::TearDown();
    }

    // The hub and its start with the download list, then the queue (which resets failed files
    // once).
    void startDownloads() {
        start();
        newQueue();
    }

    // What the next run does: a new hub whose start reads the download list anew from the
    // database, and a new queue.
    void restartDownloads() {
        delete app->activeBackgroundLoader();
        app->setBackgroundLoader(nullptr);
        start();
        newQueue();
    }

    Backgroundloader* loader() const { return app->activeBackgroundLoader(); }

    // Runs the event loop (transfers, database) until done() holds.
    bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
        return testsupport::waitUntil(
            [&] {
                settle();
                return done();
            },
            timeoutMs);
    }

    QStringList kinds() const {
        QStringList out;
        for (const QVariantMap& e : events)
            out << e.value("kind").toString();
        return out;
    }
    int count(const QString& kind) const { return int(kinds().count(kind)); }

    // Every file below storage/assets, relative ("assets/picture/a.jpg"), temporary ones included.
    QStringList storedFiles() const {
        QStringList out;
        QDirIterator it(storage.filePath("assets"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(storage.path()).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    QByteArray stored(const QString& relative) const {
        QFile f(storage.filePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    testsupport::FakeGameServer server;
    QTemporaryDir storage;
    QList<QVariantMap> events;

private:
    void newQueue() {
        app->setBackgroundLoader(new Backgroundloader(app));
        // Held answers wait for the test, however long it takes; the stall test sets its own.
        loader()->setIdleTimeoutMs(0);
        loader()->addEventListener(Backgroundloader::BGLOAD_PROGRESS,
                                   [this](const display::Event& e) { events.append(e.data.toMap()); });
        settle();
    }

    QString previousStorage_;
};
