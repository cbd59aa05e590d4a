// What a card from the server may touch: only texts of the cards' own keys, and a picture that
// stays under storage and on the game server's host.
#include "AppsStage.h"

#include <QJsonArray>

namespace {

class CardsSafetyTest : public AppsStage {
protected:
    static QJsonObject card(int id, int active, const QString& title, const QString& text,
                            const QString& filepath = "reflinks/", const QString& filename = "card.png") {
        return QJsonObject{
            {"id", id},
            {"filepath", filepath},
            {"filename", filename},
            {"url", "https://kelvaro.example/"},
            {"title_token", title},
            {"text_token", text},
            {"sort", 1},
            {"is_active", active},
            {"titles", QJsonArray{QJsonObject{{"identifier", title}, {"language", "de"}, {"text", "Neu"}},
                                  QJsonObject{{"identifier", "Ok"}, {"language", "de"}, {"text", "Weg"}}}},
            {"texts", QJsonArray{QJsonObject{{"identifier", text}, {"language", "de"}, {"text", "Neu"}}}}};
    }
    void sync(const QJsonArray& cards) {
        app->reflinksModel()->synchronise(QJsonObject{{"success", true}, {"reflinks", cards}});
        advance(10);
    }
};

TEST_F(CardsSafetyTest, ACardWritesAndDeletesOnlyItsOwnTexts) {
    addText("Ok", "Ok");
    addText("Nein", "Nein");
    // A card stored before, whose keys are the game's own: its removal spares them.
    run("INSERT INTO reflinks (id, filepath, filename, title_token, text_token, status) "
        "VALUES (5, 'reflinks/', 'old.png', 'Nein', 'Ok', 'loaded')");
    start();
    sync({card(5, 0, "Nein", "Ok"),                  // withdrawn
          card(6, 1, "Ok", "Nein"),                  // keys of the game's own: their texts refused
          card(7, 1, "ref_title_7", "ref_text_7")}); // its own keys, and a title for "Ok" smuggled in
    EXPECT_EQ(value("SELECT text FROM texts WHERE identifier = 'Ok' AND language = 'de'"), "Ok");
    EXPECT_EQ(value("SELECT text FROM texts WHERE identifier = 'Nein' AND language = 'de'"), "Nein");
    EXPECT_EQ(value("SELECT count(*) FROM texts WHERE identifier = 'Ok'"), "1");
    EXPECT_EQ(value("SELECT group_concat(id) FROM (SELECT id FROM reflinks ORDER BY id)"), "6,7")
        << "a card with a foreign key is kept; only that key's texts are refused";
    EXPECT_EQ(value("SELECT text FROM texts WHERE identifier = 'ref_title_7'"), "Neu");
    EXPECT_EQ(app->langModel()->getLang("Ok"), "Ok") << "the text store keeps the game's own text";
}

TEST_F(CardsSafetyTest, APictureNameThatWouldLeaveItsFolderIsRefused) {
    const struct {
        const char* filepath;
        const char* filename;
        bool safe;
    } cases[] = {
        {"reflinks/", "card.png", true},
        {"", "card.png", false},
        {"cards/2027/", "card.png", true},
        {"../", "card.png", false},
        {"reflinks/../../", "card.png", false},
        {"/etc/", "card.png", false},
        {"reflinks\\", "card.png", false},
        {"https://evil.example/", "card.png", false},
        {"//evil.example/", "card.png", false},
        {"reflinks", "card.png", false}, // the name would join the folder's own name
        {"reflinks/", "../card.png", false},
        {"reflinks/", "..", false},
        {"reflinks/", "a/b.png", false},
        {"reflinks/", "c:card.png", false},
        {"reflinks/", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filepath) + " " + c.filename);
        EXPECT_EQ(ReflinksModel::isSafeCardFile(c.filepath, c.filename), c.safe);
        const QVariantMap record{
            {"type", "reflink"}, {"id", 1}, {"filepath", c.filepath}, {"filename", c.filename}};
        EXPECT_EQ(!BackgroundloadsModel::localFileName(record, "de").isEmpty(), c.safe);
        EXPECT_EQ(!BackgroundloadsModel::remotePath(record).isEmpty(), c.safe);
        if (c.safe) {
            EXPECT_TRUE(BackgroundloadsModel::remotePath(record).startsWith('/'));
            EXPECT_FALSE(BackgroundloadsModel::localFileName(record, "de").contains(".."));
        }
    }
    // The synchronisation does not store a card with such a name at all.
    start();
    sync({card(8, 1, "ref_title_8", "ref_text_8", "../../", "x.png"),
          card(9, 1, "ref_title_9", "ref_text_9", "https://evil.example/", "x.png")});
    EXPECT_EQ(value("SELECT count(*) FROM reflinks"), "0");
}

} // namespace
