// The media table as the story fills it: new rows with their defaults, replacing an item by its
// file, the owner's rows newest first, and the announcement after every add.
#include "ContactsStage.h"

namespace {

class MediaModelTest : public ContactsStage {
protected:
    MediaModel* model() const { return &Start::current().mediaModel(); }
    int announced = 0;
    void listen() {
        model()->addEventListener(MediaModel::NEW_MEDIA, [this](const display::Event&) { ++announced; });
    }
};

TEST_F(MediaModelTest, AddsRowsWithDefaultsAndNeverMergesThem) {
    start();
    listen();
    model()->addMedia(QJsonObject{{"type", "picture"}, {"filename", "flur"}, {"chat_type_id", "1"}});
    model()->addMedia(QVariantMap{{"type", "picture"},
                                  {"filename", "flur"},
                                  {"chat_type_id", 1},
                                  {"showinprofile", "1"},
                                  {"filename_preview", "flur_prev"}});
    settle();
    EXPECT_EQ(announced, 2);
    ASSERT_EQ(model()->media().size(), 2);
    EXPECT_EQ(
        value("SELECT group_concat(showinprofile || ':' || filename_preview || ':' || text_id || ':' || "
              "background || ':' || read, '|') FROM media ORDER BY id"),
        "0::0::0|1:flur_prev:0::0");
    // Newest first; only the second is shown in the contact's details.
    EXPECT_EQ(model()->media()[0].value("filename_preview").toString(), "flur_prev");
    EXPECT_EQ(model()->getMediaByChatTypeId(1).size(), 2);
    EXPECT_EQ(model()->getMediaByChatTypeId(1, true).size(), 1);
    EXPECT_TRUE(model()->getMediaByChatTypeId(2).isEmpty());
}

TEST_F(MediaModelTest, AReplacementChangesTheItemButKeepsItsOwnerAndIdentity) {
    run("INSERT INTO media (id, kind, filename, chat_type_id, background) VALUES "
        "(4, 'picture', 'a', 2, 'bg1'), (5, 'video', 'a', 3, ''), (6, 'picture', 'c', 2, '')");
    start();
    listen();
    model()->addMedia(QJsonObject{{"filename_to_replace", "a"},
                                  {"filename", "b"},
                                  {"type", "call"},
                                  {"name_anruf", "Unbekannt"},
                                  {"chat_type_id", 9}});
    settle();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(
        value("SELECT group_concat(id || ':' || kind || ':' || filename || ':' || chat_type_id || ':' || "
              "background, '|') FROM media ORDER BY id"),
        "4:call:b:2:bg1|5:call:b:3:|6:picture:c:2:");
    EXPECT_EQ(model()->getMediaByChatTypeId(2).first().value("filename").toString(), "c");
    // A file that no row has changes nothing, and the reload and the event follow all the same.
    model()->addMedia(QJsonObject{{"filename_to_replace", "zzz"}, {"filename", "y"}, {"type", "call"}});
    settle();
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(value("SELECT count(*) FROM media WHERE filename = 'y'"), "0");
}

} // namespace
