#pragma once
// The stage the player and viewer tests run on: the popup stage (hub, baked art, manual clock,
// temporary database) plus a temporary application storage, no audio device, the flow-test
// switch and a record of the hub's "ablauftestUpdate" lines.
#include "frame/PopupTestSupport.h"

#include "media/PlayerFiles.h"
#include "platform/device/Storage.h"
#include "platform/media/AudioOutput.h"
#include "support/FakeGameServer.h"
#include "support/FindAll.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

class PlayerStage : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        media::setAudioOutputOverride(false);
        playerFiles::resetReports();
        oldStorage_ = device::Storage::applicationStorage();
        device::Storage::setApplicationStorage(storage.path());
    }
    void TearDown() override {
        PopupStage::TearDown();
        AppServices::reset();
        device::Storage::setApplicationStorage(oldStorage_);
        media::setAudioOutputOverride(std::nullopt);
    }
    void begin(const char* settingsSql = "UPDATE settings SET sound = 1, music = 1, bgsound = 'bg_track07'") {
        run(settingsSql);
        start();
        stage()->start();
        app->addEventListener(App::ABLAUFTEST_UPDATE, [this](const display::Event& e) {
            flowLog << e.data.toMap().value("message").toString();
        });
    }
    void flowTest(bool on) {
        AppServices::hooks().ablauftestActive = [on] { return on; };
    }
    // Writes bytes to relative inside storage (folders made).
    QString storeFile(const QString& relative, const QByteArray& bytes) {
        const QString path = storage.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString copyIntoStorage(const QString& from, const QString& relative) {
        const QString path = storage.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(from, path)) << from.toStdString();
        return path;
    }
    // A picture of w x h in storage: a dark ground with a lighter frame and a cross, so its
    // orientation shows in a screenshot.
    QString storePicture(const QString& relative, int w, int h, QColor colour = QColor(0x3a, 0x4d, 0x5c)) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        QPainter p(&img);
        p.setPen(QPen(QColor(0xec, 0xe8, 0xe1), qMax(4, w / 60)));
        p.drawRect(img.rect().adjusted(8, 8, -8, -8));
        p.drawLine(0, 0, w, h);
        p.fillRect(QRect(w / 10, h / 10, w / 5, h / 8), QColor(0xd3, 0x33, 0x3f));
        p.end();
        const QString path = storage.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(img.save(path));
        return path;
    }
    static QString soundFile(const char* name) {
        return QStringLiteral(TEST_ASSETS_DIR "/sound/") + name + ".mp3";
    }
    // Real decoding answers through the event loop; the game's clock stays manual.
    bool waitFor(const std::function<bool()>& done, int ms = 10000) {
        return testsupport::waitUntil(
            [&] {
                settle();
                return done();
            },
            ms);
    }
    template <class T> T* findOnOverlay() const { return testsupport::findFirst<T>(app->middleLayer()); }
    template <class T> int countOnOverlay() const { return testsupport::countOf<T>(app->middleLayer()); }

    QTemporaryDir storage;
    QStringList flowLog;

private:
    QString oldStorage_;
};
