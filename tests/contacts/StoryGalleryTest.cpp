// Jonas's gallery as our story ships it: the rows, texts and "gallery" nodes come from the shipped
// database, the pictures from the application folder. The two photos he has from the start show
// at once without any download; each gallery node of the story puts one more in front; a tap opens
// the full picture with its description in the player's language.
#include "ContactsStage.h"

#include "contacts/ContactDetails.h"
#include "contacts/DetailsTile.h"
#include "contacts/GalleryDetails.h"
#include "media/PictureShow.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "support/DbFixture.h"
#include "support/FindAll.h"

#include <QJsonDocument>
#include <QJsonObject>

using testsupport::findAll;

namespace {

constexpr int JONAS = 2;

class StoryGalleryTest : public ContactsStage {
protected:
    void SetUp() override {
        ContactsStage::SetUp();
        // The story's contacts, gallery rows and texts, copied over from the shipped database.
        const QString shipped = DbFixture::shippedPath();
        ASSERT_TRUE(QFileInfo::exists(shipped)) << shipped.toStdString();
        run("ATTACH DATABASE ? AS shipped", {shipped});
        run("INSERT INTO chat_types (id, sort, name, avatar, relationship, is_groupchat, chatlist_show, "
            "online_status, gallery_group_id) SELECT id, sort, name, avatar, relationship, is_groupchat, "
            "chatlist_show, online_status, gallery_group_id FROM shipped.chat_types");
        // Jonas is known by the time his gallery grows (his chapter has made him available).
        run("UPDATE chat_types SET is_available = 1");
        const char* columns =
            "id, gallery_group_id, gallery_id, lang, title, description, filepath, filename, filetype, "
            "filesize, filename_preview, status, status_preview, loadtries, loadtries_preview, "
            "is_available, is_available_default, is_unlocked, is_unlocked_default, sort";
        run(QStringLiteral("INSERT INTO galleries (%1) SELECT %1 FROM shipped.galleries")
                .arg(QString::fromLatin1(columns))
                .toUtf8()
                .constData());
        run("DETACH DATABASE shipped");
        shippedTexts();
        for (const QStringList& row : testsupport::readRows(
                 shipped, "SELECT id, payload FROM nodes WHERE type = 'gallery' ORDER BY id"))
            storyNodes.append(
                {row.value(0).toInt(), QJsonDocument::fromJson(row.value(1).toUtf8()).object()});
        drawAvatars({"jonas"});
    }

    ContactDetails* open() {
        app->pushContactDetails(QVariantMap(*Start::current().chatTypesModel().getTypeById(JONAS)));
        ContactDetails* page = app->contactDetailStack().last().data();
        advance(ContactDetails::FILL_DELAY_MS + 10);
        advance(ContactDetails::BGLOAD_LAYOUT_MS + 10);
        return page;
    }
    void close() {
        app->popContactDetails();
        advance(ContactDetails::HIDE_SECONDS * 1000 + 10);
    }

    // What the chat page does with a "gallery" node.
    void play(const QJsonObject& payload) {
        Start::current().galleriesModel().setAvailableById(payload.value("gallery_id").toString().toInt());
        settle();
    }

    static QStringList tileFiles(DetailsTileSection* section) {
        QStringList files;
        for (DetailsTile* tile : section->tiles())
            files << tile->media().value("filename").toString();
        return files;
    }
    static QStringList previews(DetailsTileSection* section) {
        QStringList names;
        for (DetailsTile* tile : section->tiles())
            names << (tile->preview()->texture() ? tile->preview()->texture()->name() : QStringLiteral("-"));
        return names;
    }

    QList<std::pair<int, QJsonObject>> storyNodes;
};

TEST_F(StoryGalleryTest, ShippedPicturesShowWithoutDownloadAndTheStorysNodesAddTheRest) {
    start();
    EXPECT_TRUE(Start::current().backgroundloadsModel().hasGalleryFinishedLoading(1))
        << "shipped pictures count as present";

    ContactDetails* page = open();
    EXPECT_EQ(page->galleryDetails()->loadingBox(), nullptr) << "no download batch for shipped pictures";
    EXPECT_EQ(tileFiles(page->galleryDetails()),
              QStringList({"gallery_jonas_briefkaesten.jpg", "gallery_jonas_hof.jpg"}));
    EXPECT_EQ(previews(page->galleryDetails()),
              QStringList({"gallery_jonas_briefkaesten_prev", "gallery_jonas_hof_prev"}));
    close();

    // The story's gallery nodes, in the order chapter 4 plays them: the corridor, then the door.
    ASSERT_EQ(storyNodes.size(), 2);
    EXPECT_EQ(storyNodes[0].first, 1462);
    EXPECT_EQ(storyNodes[1].first, 1464);
    play(storyNodes[0].second);
    page = open();
    EXPECT_EQ(tileFiles(page->galleryDetails()).value(0), "gallery_jonas_kellergang.jpg");
    close();
    play(storyNodes[1].second);
    EXPECT_EQ(value("SELECT group_concat(gallery_id || ':' || is_available || ':' || sort, ' ') FROM "
                    "(SELECT * FROM galleries ORDER BY id)"),
              "101:1:1 102:1:2 103:1:3 104:1:4");

    page = open();
    EXPECT_EQ(tileFiles(page->galleryDetails()),
              QStringList({"gallery_jonas_tuer.jpg", "gallery_jonas_kellergang.jpg",
                           "gallery_jonas_briefkaesten.jpg", "gallery_jonas_hof.jpg"}));
    EXPECT_FALSE(previews(page->galleryDetails()).contains("gallery_locked_preview"));
    EXPECT_TRUE(Start::current().backgroundloadsModel().hasGalleryFinishedLoading(1));
    advance(500);
    screenshot(QStringLiteral("contacts_details_story_gallery"));

    // The newest photo opens full screen with its text.
    page->galleryDetails()->tiles().first()->showContent();
    advance(2000);
    auto* viewer = dynamic_cast<PictureShow*>(app->currentFullscreenPicture());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->actualTextureName(), "gallery_jonas_tuer");
    EXPECT_FALSE(viewer->showsPlaceholder());
    ASSERT_NE(viewer->descriptionGroup(), nullptr);
    const QList<display::TextField*> labels = findAll<display::TextField>(viewer->descriptionGroup());
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(labels.first()->text().startsWith("Die Tür, die auf keinem Plan steht."))
        << labels.first()->text().toStdString();
    screenshot(QStringLiteral("contacts_story_gallery_picture"));
}

// Every picture a gallery row names, and its preview, is found in the application folder by the
// viewer's rules in each of the story's languages, and each text key has its three translations.
TEST_F(StoryGalleryTest, EveryRowNamesShippedFilesAndTranslatedTexts) {
    start();
    ASSERT_EQ(Start::current().galleriesModel().galleries().size(), 4);
    for (const DBRow& row : Start::current().galleriesModel().galleries()) {
        const QString file = row.value("filename").toString();
        for (const char* lang : {"de", "en", "fr"}) {
            const QString found = PictureShow::findPictureFile(file, row.value("filepath").toString(),
                                                               QString::fromLatin1(lang));
            EXPECT_TRUE(found.startsWith(QStringLiteral(TEST_ASSETS_DIR)))
                << file.toStdString() << " " << lang;
        }
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(TEST_ASSETS_DIR "/picture/") +
                                      row.value("filename_preview").toString()));
        EXPECT_EQ(QFileInfo(QStringLiteral(TEST_ASSETS_DIR "/picture/") + file).size(),
                  row.value("filesize").toLongLong());
        for (const char* column : {"title", "description"})
            EXPECT_EQ(value("SELECT count(DISTINCT language) FROM texts WHERE identifier = ? AND text <> ''",
                            {row.value(QString::fromLatin1(column)).toString()}),
                      "3")
                << row.value(QString::fromLatin1(column)).toString().toStdString();
    }
}

} // namespace
