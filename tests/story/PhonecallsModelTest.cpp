// The current phone call record and the chat kinds.
#include "../data/LocalDataDb.h"

#include "story/ChatKindsModel.h"
#include "story/PhonecallsModel.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

TEST(PhonecallsModelTest, ACallReplacesEveryRowAndIsReadBack) {
    LocalDataDb db;
    db.run("INSERT INTO phonecalls (id, filename, text_id, has_clicked) VALUES (1, 'old', 't', 1), "
           "(2, 'older', 't', 0)");
    PhonecallsModel model;
    int inits = 0;
    model.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    LocalDataDb::settle();
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(model.getCurrentPhonecall()->value("filename").toString(), "old");

    // A list and not a single bool, so that a callback that is run twice, or not at all, fails the
    // comparison too.
    QList<bool> answers;
    model.setCurrentPhonecall(QJsonObject{{"filename", "call_1"}, {"text_id", 42}},
                              [&](bool ok) { answers << ok; });
    LocalDataDb::settle();
    EXPECT_EQ(answers, QList<bool>{true});
    // group_concat joins all rows, so a leftover old row would appear after a comma. The new call
    // names no has_clicked and gets 0, although the row with id 1 had 1.
    EXPECT_EQ(
        db.value("SELECT group_concat(filename || '/' || text_id || '/' || has_clicked) FROM phonecalls"),
        "call_1/42/0");
    ASSERT_NE(model.getCurrentPhonecall(), nullptr);
    EXPECT_EQ(model.getCurrentPhonecall()->value("has_clicked").toInt(), 0);

    // The click has to show in two places, the record in memory and the table row, so both are
    // read after settling.
    model.setClicked();
    LocalDataDb::settle();
    EXPECT_EQ(model.getCurrentPhonecall()->value("has_clicked").toInt(), 1);
    EXPECT_EQ(db.value("SELECT has_clicked FROM phonecalls"), "1");
}

TEST(PhonecallsModelTest, AFailedReplaceAnswersOnceAndKeepsTheRows) {
    LocalDataDb db;
    db.run("INSERT INTO phonecalls (id, filename, text_id) VALUES (1, 'old', 't')");
    PhonecallsModel model;
    LocalDataDb::settle();
    model.setClicked();    // fine with a call
    LocalDataDb::settle(); // the table is renamed only once nothing of the game's writes is running
    // With the table gone under its name, the replace must fail while the old row survives under
    // the other name; the rename back waits until settle() has let the attempt finish.
    db.run("ALTER TABLE phonecalls RENAME TO phonecalls_gone");
    QList<bool> answers;
    model.setCurrentPhonecall(QJsonObject{{"filename", "new"}}, [&](bool ok) { answers << ok; });
    LocalDataDb::settle();
    db.run("ALTER TABLE phonecalls_gone RENAME TO phonecalls");
    EXPECT_EQ(answers, QList<bool>{false});
    // The record in memory changes only with a successful replace, so a failed one leaves the old
    // call current.
    EXPECT_EQ(model.getCurrentPhonecall()->value("filename").toString(), "old");
}

TEST(PhonecallsModelTest, NoCallNothingToClick) {
    LocalDataDb db;
    PhonecallsModel model;
    LocalDataDb::settle();
    EXPECT_EQ(model.getCurrentPhonecall(), nullptr);
    // Without a current call this must neither fail on the null record nor create a row, hence the
    // count of 0 below.
    model.setClicked();
    LocalDataDb::settle();
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM phonecalls"), "0");
}

TEST(ChatKindsModelTest, KindsById) {
    LocalDataDb db;
    // Emptied first so that the lookup of id 1 finds nothing, whatever rows the database starts
    // with.
    db.run("DELETE FROM chat_kinds");
    db.run("INSERT INTO chat_kinds (id, text_id) VALUES (2, 'kind_two'), (3, 'kind_three')");
    ChatKindsModel model;
    int inits = 0;
    model.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    LocalDataDb::settle();
    EXPECT_EQ(inits, 1);
    ASSERT_NE(model.getKindById(3), nullptr);
    EXPECT_EQ(model.getKindById(3)->value("text_id").toString(), "kind_three");
    EXPECT_EQ(model.getKindById(1), nullptr);
}

} // namespace
