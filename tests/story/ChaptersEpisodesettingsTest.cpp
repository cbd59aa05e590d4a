// Episode settings: the server's list replaces the table, and the release date per language.
#include "ChapterStoryTestSupport.h"

#include "story/EpisodesettingsModel.h"

#include <QJsonArray>

namespace {

// Replaces the episode settings through the model with a JSON list, then compares the table with
// what the model's getters return. The replacement finishes later, so GameStage::settle has to run
// before the outcome or the rows are read.
class ChaptersEpisodesettingsTest : public ChapterStoryTest {};

TEST_F(ChaptersEpisodesettingsTest, ASettingsListReplacesTheTableAndTheDatesReadPerLanguage) {
    db.run(
        "DELETE FROM episodesettings; INSERT INTO episodesettings (language, link_fb) VALUES ('de', 'old')");
    // The player's language is "en", so the start dates below come from the "en" row.
    settingsRow("en");
    startAll();
    EpisodesettingsModel* model = &Start::current().episodesettingsModel();
    ASSERT_EQ(model->episodesettings().size(), 1);

    // 2021-05-15 12:00 UTC; a value that is no number; a key that is no column.
    const QJsonArray list{QJsonObject{{"language", "en"},
                                      {"episode_2_start", "1621080000000"},
                                      {"episode_3_start", "soon"},
                                      {"link_forum", "x'); DROP TABLE nodes; --"},
                                      {"no_column", 1}},
                          QJsonObject{{"language", "de"}}};
    QList<bool> outcomes;
    model->setSettings(list, [&outcomes](bool ok) { outcomes << ok; });
    GameStage::settle();
    EXPECT_EQ(outcomes, QList<bool>{true});
    EXPECT_EQ(model->episodesettings().size(), 2);
    // The quote and the SQL text come back unchanged, so the value was stored as plain data.
    EXPECT_EQ(db.value("SELECT link_forum FROM episodesettings WHERE language = 'en'"),
              "x'); DROP TABLE nodes; --");
    // The old "de" row had link_fb = 'old'; null shows that rows are replaced and not merged.
    EXPECT_EQ(db.value("SELECT ifnull(link_fb, 'null') FROM episodesettings WHERE language = 'de'"), "null");
    EXPECT_EQ(model->getStartFormatted(2), "May 15, 2021");
    // "soon" is no number and episode 6 has no value: both give an empty text.
    EXPECT_EQ(model->getStartFormatted(3), "");
    EXPECT_EQ(model->getStartFormatted(6), "");
    EXPECT_EQ(model->getSettings("fr"), nullptr);
    // An episode without a start date counts as active.
    EXPECT_TRUE(model->isEpisodeActive(4));

    model->setSettings({}, [&outcomes](bool ok) { outcomes << ok; });
    GameStage::settle();
    EXPECT_EQ(model->episodesettings().size(), 0);
    EXPECT_EQ(model->getStartFormatted(2), "");
}

} // namespace
