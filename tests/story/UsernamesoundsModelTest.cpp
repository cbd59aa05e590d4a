// Name recordings: which recording speaks a player's name, by exact entries of a comma list.
#include "../data/LocalDataDb.h"

#include "core/App.h"
#include "data/SettingsModel.h"
#include "story/UsernamesoundsModel.h"

#include <gtest/gtest.h>

namespace {

TEST(UsernamesoundsModelTest, ExactEntriesOfTheFirstRowThatHoldsTheName) {
    LocalDataDb db;
    db.run("DELETE FROM usernamesounds");
    db.run("INSERT INTO usernamesounds (id, filename, usernames) VALUES (1, 'a', 'lea,ben, tom'), "
           "(2, 'b', 'ben'), (3, 'c', NULL), (4, 'd', 'x,,y'), (5, 'e', 'Max')");
    UsernamesoundsModel model;
    int inits = 0;
    model.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    LocalDataDb::settle();
    EXPECT_EQ(inits, 1);
    const QList<QPair<QString, QString>> cases{
        {"ben", "a"},       {"lea", "a"}, {"tom", QString()}, {" tom", "a"},         {"", "d"},
        {"max", QString()}, {"Max", "e"}, {"y", "d"},         {"nobody", QString()},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_EQ(model.getFilenameByUsername(name), file) << name.toStdString();
        EXPECT_EQ(model.getFilenameByUsername(name).isNull(), file.isNull()) << name.toStdString();
    }
    EXPECT_EQ(UsernamesoundsModel::recordingPath("usernameaudios2", "a"), "usernameaudios2/a.mp3");
}

TEST(UsernamesoundsModelTest, ThePlayersNameIsLookedUpAsItsSlug) {
    LocalDataDb db;
    db.run("DELETE FROM usernamesounds");
    db.run("INSERT INTO usernamesounds (id, filename, usernames) VALUES (1, 'lea_rec', 'lea-marie')");
    db.run("INSERT INTO settings (language, username) VALUES ('de', ' Léa  Marie')");
    SettingsModel settings;
    App::getInstance()->settingsModel = &settings;
    UsernamesoundsModel model;
    LocalDataDb::settle();
    EXPECT_EQ(model.getFilenameForPlayer(), "lea_rec");
    settings.setSetting("username", "Unbekannt", false);
    EXPECT_TRUE(model.getFilenameForPlayer().isNull());
    App::getInstance()->settingsModel = nullptr;
}

TEST(UsernamesoundsModelTest, AFailedLoadFindsNoRecording) {
    LocalDataDb db;
    db.run("ALTER TABLE usernamesounds RENAME TO usernamesounds_gone");
    UsernamesoundsModel model;
    int inits = 0;
    model.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    LocalDataDb::settle();
    db.run("ALTER TABLE usernamesounds_gone RENAME TO usernamesounds");
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(model.getFilenameByUsername("").isNull());
}

} // namespace
