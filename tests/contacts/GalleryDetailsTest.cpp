// Where the gallery and media sections find previews already on the device: downloads in
// application storage under the entry's folder, pictures of the player's language first, and
// folders that try to leave storage are not followed.
#include "ContactsStage.h"

#include "contacts/ContactDetails.h"
#include "contacts/DetailsTile.h"
#include "contacts/GalleryDetails.h"
#include "contacts/MediaDetails.h"
#include "media/Backgroundloader.h"
#include "platform/device/Storage.h"
#include "platform/display/Image.h"
#include "support/FakeGameServer.h"

#include <QBuffer>
#include <QImage>

namespace {

// Gives each test an application storage of its own in a temporary folder, so the previews found
// there are just the ones the test has written.
class GalleryDetailsTest : public ContactsStage {
protected:
    // The old storage path is read before it is replaced, because the setting is static and
    // outlives the fixture.
    void SetUp() override {
        ContactsStage::SetUp();
        previous = device::Storage::applicationStorage();
        device::Storage::setApplicationStorage(storage.path());
    }
    // The base stage is taken down while storage still points at the temporary folder; the old
    // path comes back last, so the next test does not inherit a deleted folder.
    void TearDown() override {
        ContactsStage::TearDown();
        device::Storage::setApplicationStorage(previous);
    }

    // Makes the missing folders first, since saving an image does not create them. A failed save
    // ends this helper and marks the test as failed, but the test's own body runs on.
    void writeJpg(const QString& relative, QColor color) {
        const QString path = storage.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QImage img(130, 130, QImage::Format_RGB32);
        img.fill(color);
        ASSERT_TRUE(img.save(path, "JPG")) << path.toStdString();
    }

    // The id fills the row id, the gallery id and the file name, so it must differ from row to
    // row. The group is fixed at 7, so the contact needs gallery group 7 to show the row.
    void addGallery(int id, const char* filepath, const char* preview, const char* lang = "default",
                    int sort = 1) {
        // Both files are marked as loaded, so what a tile shows depends on what lies in storage
        // and not on a download.
        run(QStringLiteral(
                "INSERT INTO galleries (id, gallery_group_id, gallery_id, lang, filepath, filename, "
                "filename_preview, filetype, status, status_preview, is_available, sort) VALUES "
                "(%1, 7, %1, '%2', '%3', 'pic_%1.jpg', '%4', 'image', 'loaded', 'loaded', 1, %5)")
                .arg(id)
                .arg(QString::fromUtf8(lang), QString::fromUtf8(filepath), QString::fromUtf8(preview))
                .arg(sort)
                .toUtf8()
                .constData());
    }

    // The contact must have been added before the start, as its row is dereferenced unchecked. The
    // page is filled after one delay and laid out after a second, so both are waited out in turn,
    // each with 10 ms to spare, before the tiles are read.
    ContactDetails* open(int id) {
        app->pushContactDetails(QVariantMap(*Start::current().chatTypesModel().getTypeById(id)));
        ContactDetails* page = app->contactDetailStack().last().data();
        advance(ContactDetails::FILL_DELAY_MS + 10);
        advance(ContactDetails::BGLOAD_LAYOUT_MS + 10);
        return page;
    }

    // Lists texture names in tile order, with "-" for a tile whose preview has no texture, so one
    // comparison checks the pictures, their order and their number.
    static QStringList previews(DetailsTileSection* section) {
        QStringList names;
        for (DetailsTile* tile : section->tiles())
            names << (tile->preview()->texture() ? tile->preview()->texture()->name() : QStringLiteral("-"));
        return names;
    }

    // Deletes the folder and its pictures when the fixture goes.
    QTemporaryDir storage;
    QString previous;
};

TEST_F(GalleryDetailsTest, DownloadedPreviewsAreLoadedFromTheirFolderInStorage) {
    addDetailsContact(1, "chattype_1", "mara", 50, 0, "", 1, 7);
    addGallery(1, "/gallery/7/", "flur_prev.jpg", "default", 2);
    addGallery(2, "/../../outside/", "keller_prev.jpg", "default", 1);
    writeJpg("assets/gallery/7/flur_prev.jpg", QColor(0x3f5f8a));
    start();
    ContactDetails* page = open(1);
    // The higher sort value comes first: row 1 with sort 2 shows its picture, then row 2 with sort
    // 1, whose folder climbs out of storage, shows the locked placeholder.
    EXPECT_EQ(previews(page->galleryDetails()), QStringList({"flur_prev", "gallery_locked_preview"}));
}

TEST_F(GalleryDetailsTest, ARowOfThePlayersLanguageTakesItsLanguageVersion) {
    run("UPDATE settings SET language = 'en'");
    addDetailsContact(1, "chattype_1", "mara", 50, 0, "", 1, 7);
    addGallery(1, "/gallery/7/", "flur_prev.jpg", "en");
    // For the language "en", "flur_prev.jpg" becomes "en/flur_prev_en.jpg". The plain picture is
    // written as well, so the test shows which of the two wins.
    writeJpg("assets/gallery/7/en/flur_prev_en.jpg", QColor(0x8a6a3f));
    writeJpg("assets/gallery/7/flur_prev.jpg", QColor(0x3f5f8a));
    start();
    ContactDetails* page = open(1);
    EXPECT_EQ(previews(page->galleryDetails()), QStringList({"flur_prev_en"}));
}

TEST_F(GalleryDetailsTest, MediaPreviewsComeFromThePictureFolderWithOrWithoutExtension) {
    addDetailsContact(1, "chattype_1", "mara", 50);
    run("INSERT INTO media (id, kind, filename, chat_type_id, filename_preview, showinprofile) VALUES "
        "(1, 'picture', 'a', 1, 'treppe_prev', 1), (2, 'picture', 'b', 1, 'tuer_prev.png', 1), "
        "(3, 'picture', 'c', 1, 'fehlt', 1)");
    writeJpg("assets/picture/treppe_prev.jpg", QColor(0x4a7a5a));
    writeJpg("assets/picture/tuer_prev.jpg", QColor(0x7a5a8c));
    start();
    ContactDetails* page = open(1);
    // The tiles run from id 3 down to 1. "fehlt" has no file and gets the placeholder,
    // "tuer_prev.png" is found as a .jpg, and "treppe_prev" is found although the row names no
    // extension.
    EXPECT_EQ(previews(page->mediaDetails()),
              QStringList({"gallery_locked_preview", "tuer_prev", "treppe_prev"}));
}

// The download queue writes its outcomes into the gallery's own rows, which the section reads:
// a picture fetched while the game runs shows at once, and making it available again neither
// writes the old state back nor fetches it again.
TEST_F(GalleryDetailsTest, APictureDownloadedDuringTheRunShowsItsTile) {
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.isListening());
    Config::getInstance()->setUrl(server.baseUrl());
    QByteArray picture, preview;
    for (auto [bytes, color] :
         {std::pair{&picture, QColor(0x3f5f8a)}, std::pair{&preview, QColor(0x8a6a3f)}}) {
        QImage img(130, 130, QImage::Format_RGB32);
        img.fill(color);
        QBuffer buffer(bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(img.save(&buffer, "JPG"));
    }
    // The row's folder is "/gallery/7/" and its language "default"; the request joins them as
    // "gallery/7/default/".
    server.serveFile("gallery/7/default/flur.jpg", picture);
    server.serveFile("gallery/7/default/flur_prev.jpg", preview);
    addDetailsContact(1, "chattype_1", "mara", 50, 0, "", 1, 7);
    // The row id 1 and the gallery id 11 differ on purpose: the lookup further down goes by the
    // first, the renewed release by the second.
    run("INSERT INTO galleries (id, gallery_group_id, gallery_id, lang, filepath, filename, "
        "filename_preview, filetype, status, status_preview, loadtries, loadtries_preview, "
        "is_available, sort) VALUES (1, 7, 11, 'default', '/gallery/7/', 'flur.jpg', "
        "'flur_prev.jpg', 'image', 'notloaded', 'notloaded', 0, '0', 1, 1)");
    start();
    app->prepareDownloads(); // the run's download queue, as the start-up makes it
    settle();

    ContactDetails* page = open(1);
    GalleryDetails* gallery = page->galleryDetails();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            // The transfer runs in real time while the stage's clock moves only when told to, so
            // each poll also advances it by one 16 ms step. The wait ends once the loading box is
            // gone and one tile stands.
            advance(16);
            return !gallery->loadingBox() && gallery->tiles().size() == 1;
        },
        10000))
        << "no tile after the download";
    EXPECT_EQ(previews(gallery), QStringList({"flur_prev"}));
    advance(500); // the tile's fade-in
    screenshot(QStringLiteral("contacts_gallery_downloaded_during_run"));
    // The model's cached row and the table are checked separately, since a change could reach one
    // and miss the other.
    const DBRow* row = Start::current().galleriesModel().getGalleryByDBId(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->value("status").toString(), "loaded");
    EXPECT_EQ(row->value("status_preview").toString(), "loaded");
    EXPECT_EQ(value("SELECT status || ',' || status_preview FROM galleries WHERE id = 1"), "loaded,loaded");

    // The story hands the picture out once more: it stays loaded, and nothing is fetched again.
    Start::current().galleriesModel().setAvailableById(11);
    // Leaves stage time, real time and pending work for a second fetch to show itself before the
    // request counts are read; both must still be 1.
    advance(1000);
    testsupport::spinFor(200);
    settle();
    EXPECT_EQ(value("SELECT status || ',' || status_preview FROM galleries WHERE id = 1"), "loaded,loaded");
    EXPECT_EQ(server.count("gallery/7/default/flur.jpg"), 1);
    EXPECT_EQ(server.count("gallery/7/default/flur_prev.jpg"), 1);

    // The configuration is a singleton, so the address of this test's server must not stay in it
    // for later tests.
    Config::getInstance()->setUrl(QString());
}

} // namespace
