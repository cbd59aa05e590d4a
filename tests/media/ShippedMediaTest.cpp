// Played without a game server, the shipped game holds every media file its own story names:
// each node's video, sound and picture in every language, and the textures of its stickers and
// avatars. The second day's downloads are shipped too, so nothing of the story is missing offline.
#include "app/App.h"
#include "core/AssetFiles.h"
#include "core/MyAssetManager.h"
#include "platform/device/Storage.h"
#include "platform/time/Clock.h"
#include "support/DbFixture.h"
#include "support/QueueFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList kLanguages{"de", "en", "fr"};

class ShippedMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing in storage: only what the game ships counts.
        previousStorage_ = device::Storage::applicationStorage();
        device::Storage::setApplicationStorage(emptyStorage_.path());
        timekeeping::Clock::instance().useManual();
        assets()->purge();
        assets()->setAssetsRoot(TEST_ASSETS_DIR);
        assets()->enqueue("graphics/atlases");
        bool loaded = false;
        assets()->loadQueue([&] { loaded = true; });
        timekeeping::Clock::instance().advance(0);
        ASSERT_TRUE(loaded);
    }
    void TearDown() override {
        assets()->purge();
        assets()->setAssetsRoot(QString());
        device::Storage::setApplicationStorage(previousStorage_);
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useReal();
    }
    static MyAssetManager* assets() { return MyAssetManager::getInstance(); }

    // What is missing for a name of a kind, in one language (empty when it ships).
    static QString missing(const QString& kind, const QString& name, const QString& lang) {
        if (kind == "video") return App::resolveVideoFile(name, lang).isEmpty() ? name + ".mp4" : QString();
        if (kind == "texture") return assets()->checkStandaloneTextureName(name) ? QString() : name;
        const QString folder = kind == "sound" ? "assets/sound/" : "assets/picture/";
        const QStringList exts = kind == "sound" ? QStringList{".mp3"} : QStringList{".png", ".jpg"};
        for (const QString& ext : exts) {
            // The language's own version first, then the plain (German, shared) one.
            if (lang != "de" && !assetFiles::shipped(folder + lang + "/" + name + "_" + lang + ext).isEmpty())
                return QString();
            if (!assetFiles::shipped(folder + name + ext).isEmpty()) return QString();
        }
        return folder + name;
    }

    QTemporaryDir emptyStorage_;
    QString previousStorage_;
};

TEST_F(ShippedMediaTest, EveryMediaFileOfTheStoryShipsInEveryLanguage) {
    // Node type and payload key: the kind of file the player asks for.
    const QList<std::tuple<QString, QString, QString>> fields = {
        {"video", "filename", "video"},
        {"audioplayer", "filename", "sound"},
        {"anruf", "filename", "sound"},
        {"anruf", "avatar_anruf", "texture"},
        {"bgsound", "filename", "sound"},
        {"imagedisplay", "filename", "picture"},
        {"imagedisplay", "filename_preview", "picture"},
        {"imagedisplay", "marker_filename", "picture"},
        {"media", "filename", "picture"},
        {"media", "filename_preview", "picture"},
        {"flimmerpicture", "filename", "picture"},
        {"abwehrscreen", "filename", "picture"},
    };
    QSet<QString> absent;
    int checked = 0;
    auto check = [&](int node, const QString& kind, const QString& name) {
        if (name.isEmpty() || name == "null") return;
        ++checked;
        for (const QString& lang : kLanguages)
            if (const QString gap = missing(kind, name, lang); !gap.isEmpty())
                absent << QString("node %1: %2 (%3)").arg(node).arg(gap, lang);
    };
    for (const QStringList& row :
         testsupport::readRows(DbFixture::shippedPath(), "SELECT id, type, payload FROM nodes")) {
        const int id = row.value(0).toInt();
        const QString type = row.value(1);
        const QJsonObject payload = QJsonDocument::fromJson(row.value(2).toUtf8()).object();
        auto field = [&](const char* key) { return payload.value(key).toVariant().toString(); };
        for (const auto& [nodeType, key, kind] : fields)
            if (type == nodeType) check(id, kind, field(key.toUtf8().constData()));
        if (type == "image") {
            // A sticker is a texture of the baked art; any other picture a file.
            const bool sticker = field("type") == "sticker";
            check(id, sticker ? "texture" : "picture", field("filename"));
            if (!sticker) check(id, "picture", field("filename_preview"));
        }
        if (type == "avatarchange") check(id, "texture", "avatar_" + field("avatar"));
    }
    for (const QStringList& row :
         testsupport::readRows(DbFixture::shippedPath(), "SELECT id, avatar FROM chat_types"))
        check(-row.value(0).toInt(), "texture", "avatar_" + row.value(1));

    EXPECT_GT(checked, 20) << "the story's media were found";
    QStringList list = absent.values();
    list.sort();
    EXPECT_TRUE(list.isEmpty()) << "not shipped:\n" << list.join('\n').toStdString();
}

// The second day's files are downloads with a server and shipped for play without one: the two
// copies are one file, so a player sees the same thing either way.
TEST_F(ShippedMediaTest, TheShippedCopyOfEachDownloadIsTheFileTheServerHolds) {
    const QString store = QStringLiteral(TEST_SOURCE_DIR "/tests/e2e/filestore/backgroundloads/");
    const QList<QStringList> rows = testsupport::readRows(
        DbFixture::shippedPath(), "SELECT filetype, filename, lang, day FROM backgroundloads");
    ASSERT_FALSE(rows.isEmpty());
    auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const QStringList& row : rows) {
        const QString filetype = row.value(0), filename = row.value(1), lang = row.value(2);
        const QString base = filename.section('.', 0, 0), ext = filename.section('.', 1);
        const QString shippedName =
            lang == "default" || lang == "de"
                ? "assets/" + filetype + "/" + filename
                : "assets/" + filetype + "/" + lang + "/" + base + "_" + lang + "." + ext;
        const QString shipped = assetFiles::shipped(shippedName);
        ASSERT_FALSE(shipped.isEmpty()) << shippedName.toStdString() << " is not shipped";
        const QString served = store + filetype + "/" + lang + "/ep" + row.value(3) + "/" + filename;
        const QByteArray content = bytes(served);
        EXPECT_FALSE(content.isEmpty()) << served.toStdString();
        EXPECT_EQ(bytes(shipped), content) << shippedName.toStdString();
    }
}

} // namespace
