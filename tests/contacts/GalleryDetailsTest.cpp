// Where the gallery and media sections find previews already on the device: downloads in
// application storage under the entry's folder, pictures of the player's language first, and
// folders that try to leave storage are not followed.
#include "ContactsStage.h"

#include "contacts/ContactDetails.h"
#include "contacts/DetailsTile.h"
#include "contacts/GalleryDetails.h"
#include "contacts/MediaDetails.h"
#include "platform/device/Storage.h"
#include "platform/display/Image.h"

#include <QImage>

namespace {

class GalleryDetailsTest : public ContactsStage {
protected:
    void SetUp() override {
        ContactsStage::SetUp();
        previous = device::Storage::applicationStorage();
        device::Storage::setApplicationStorage(storage.path());
    }
    void TearDown() override {
        ContactsStage::TearDown();
        device::Storage::setApplicationStorage(previous);
    }

    void writeJpg(const QString& relative, QColor color) {
        const QString path = storage.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QImage img(130, 130, QImage::Format_RGB32);
        img.fill(color);
        ASSERT_TRUE(img.save(path, "JPG")) << path.toStdString();
    }

    void addGallery(int id, const char* filepath, const char* preview, const char* lang = "default",
                    int sort = 1) {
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

    ContactDetails* open(int id) {
        app->pushContactDetails(QVariantMap(*app->chatTypesModel->getTypeById(id)));
        ContactDetails* page = app->contactDetailStack.last().data();
        advance(ContactDetails::FILL_DELAY_MS + 10);
        advance(ContactDetails::BGLOAD_LAYOUT_MS + 10);
        return page;
    }

    static QStringList previews(DetailsTileSection* section) {
        QStringList names;
        for (DetailsTile* tile : section->tiles())
            names << (tile->preview()->texture() ? tile->preview()->texture()->name() : QStringLiteral("-"));
        return names;
    }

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
    EXPECT_EQ(previews(page->galleryDetails()), QStringList({"flur_prev", "gallery_locked_preview"}));
}

TEST_F(GalleryDetailsTest, ARowOfThePlayersLanguageTakesItsLanguageVersion) {
    run("UPDATE settings SET language = 'en'");
    addDetailsContact(1, "chattype_1", "mara", 50, 0, "", 1, 7);
    addGallery(1, "/gallery/7/", "flur_prev.jpg", "en");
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
    EXPECT_EQ(previews(page->mediaDetails()),
              QStringList({"gallery_locked_preview", "tuer_prev", "treppe_prev"}));
}

} // namespace
