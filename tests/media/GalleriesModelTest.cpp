// The gallery table: the order the contact's pictures show in, making a picture available, the
// language rows, the groups, and saving download states with only the table's own columns.
#include "contacts/ContactsStage.h"

#include "core/Start.h"
#include "media/GalleriesModel.h"

namespace {

// Fills the gallery table with hand-made rows, starts the game so that the model reads them, and
// compares the model's answers with the table. Rows and the language setting have to be written
// before start(), because the model works on its cached records. After a change settle() lets the
// write reach the database before value() reads it back.
class GalleriesModelTest : public ContactsStage {
protected:
    // id is the key of the row, while galleryId names the picture and may be shared by one row for
    // each language. The values are pasted into the SQL text, so lang must not contain a quote.
    void addRow(int id, int group, int galleryId, int sort, const char* lang = "default", int available = 1) {
        run(QStringLiteral(
                "INSERT INTO galleries (id, gallery_group_id, gallery_id, sort, lang, is_available, "
                "status) VALUES (%1, %2, %3, %4, '%5', %6, 'notloaded')")
                .arg(id)
                .arg(group)
                .arg(galleryId)
                .arg(sort)
                .arg(QString::fromUtf8(lang))
                .arg(available)
                .toUtf8()
                .constData());
    }
    GalleriesModel* model() const { return &Start::current().galleriesModel(); }
    static QList<int> ids(const DBRows& rows) {
        QList<int> out;
        for (const DBRow& row : rows)
            out << row.value("id").toInt();
        return out;
    }
};

TEST_F(GalleriesModelTest, AvailablePicturesOfAGroupComeHighestSortFirst) {
    addRow(1, 3, 1, 9);
    addRow(2, 3, 2, 100);
    addRow(3, 3, 3, 10);
    addRow(4, 3, 4, 50, "default", 0); // not yet available
    addRow(5, 3, 5, 60, "fr");         // another language
    addRow(6, 4, 6, 70);
    start();
    // The order is numeric, 100, 10, 9; compared as text, 9 would come first. Rows 4 and 5 have
    // higher sorts than row 3 but are filtered out.
    EXPECT_EQ(ids(model()->getAvailableGalleriesByGroup(3)), QList<int>({2, 3, 1}));
    EXPECT_EQ(model()->getHighestSort(), 100);
}

TEST_F(GalleriesModelTest, MakingAPictureAvailablePutsItFirst) {
    addRow(1, 3, 1, 41);
    addRow(2, 3, 2, 0, "default", 0);
    start();
    // The new sort is the highest one plus one, here 41 + 1 = 42, which moves the picture to the
    // front.
    model()->setAvailableById(2);
    settle();
    EXPECT_EQ(ids(model()->getAvailableGalleriesByGroup(3)), QList<int>({2, 1}));
    EXPECT_EQ(value("SELECT sort || ':' || is_available FROM galleries WHERE id = 2"), "42:1");
    model()->setAvailableById(77); // no such picture: nothing
    settle();
    // An unknown id must not use up a sort number either, so the maximum stays at 42.
    EXPECT_EQ(value("SELECT max(sort) FROM galleries"), "42");
}

TEST_F(GalleriesModelTest, WithEverySortAtZeroTheFirstAvailableGetsOne) {
    addRow(1, 3, 1, 0, "default", 0);
    start();
    model()->setAvailableById(1);
    settle();
    EXPECT_EQ(value("SELECT sort FROM galleries WHERE id = 1"), "1");
}

TEST_F(GalleriesModelTest, OnlyTheRowOfThePlayersLanguageBecomesAvailable) {
    addRow(1, 3, 8, 1, "de", 0);
    addRow(2, 3, 8, 2, "en", 0);
    run("UPDATE settings SET language = 'en'");
    start();
    // 8 is the gallery_id both rows share; the language setting picks row 2.
    model()->setAvailableById(8);
    settle();
    EXPECT_EQ(value("SELECT group_concat(id || ':' || is_available) FROM galleries ORDER BY id"), "1:0,2:1");
}

TEST_F(GalleriesModelTest, GroupIdsInCacheOrderOnce) {
    addRow(1, 3, 1, 1);
    addRow(2, 1, 2, 2);
    addRow(3, 3, 3, 3);
    addRow(4, 2, 4, 4);
    start();
    // The rows bring the groups 3, 1, 3, 2; each is kept where it first appears, without sorting.
    EXPECT_EQ(model()->getGalleryGroupIds(), QList<int>({3, 1, 2}));
}

TEST_F(GalleriesModelTest, SaveWritesTheTablesColumnsOnlyAndAnswersWithAnEmptyList) {
    addRow(1, 3, 1, 1);
    start();
    // An empty optional and an empty list are different answers, and called tells a missing answer
    // from both.
    std::optional<DBRows> answer;
    bool called = false;
    // Keys of the map become column names, so they have to be matched against the table first. The
    // last key is a piece of SQL: copied into the statement, it would set status to 'x' and fill
    // filename, which has to stay null and is read as "-".
    model()->save(QVariantMap{{"id", 1},
                              {"status", "loaded"},
                              {"type", "gallery"},
                              {"loadtries", 2},
                              {"status = 'x', filename", "evil"}},
                  [&](std::optional<DBRows> rows) {
                      called = true;
                      answer = rows;
                  });
    settle();
    ASSERT_TRUE(called);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->isEmpty());
    EXPECT_EQ(value("SELECT status || ':' || loadtries || ':' || ifnull(filename, '-') FROM galleries"),
              "loaded:2:-");
    const DBRow* cached = model()->getGalleryByDBId(1);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->value("status").toString(), "loaded");
    EXPECT_FALSE(cached->contains("type")); // the download list's mark stays off the record
    EXPECT_TRUE(failedSql.isEmpty()) << failedSql.join('\n').toStdString();
}

} // namespace
