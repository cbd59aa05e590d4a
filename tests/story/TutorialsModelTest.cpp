// Tutorial states: newest row of a kind first, 0 for a kind without a row, and writes that
// leave the record to its caller.
#include "../data/LocalDataDb.h"

#include "story/TutorialsModel.h"

#include <gtest/gtest.h>

namespace {

// Runs a TutorialsModel over rows written by plain SQL before the model is made. The load ends in
// LocalDataDb::settle(), so an INIT listener added after construction still hears it. After a
// write, the tests look at the record in memory and at the table separately, because the two need
// not change together.
TEST(TutorialsModelTest, StatusByKindAndWritesOfNamedColumns) {
    LocalDataDb db;
    db.run("INSERT INTO tutorials (id, kind, status) VALUES (1, 'like', 2), (5, 'like', 1), (3, "
           "'first_call', 0)");
    TutorialsModel model;
    int inits = 0;
    model.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    LocalDataDb::settle();
    EXPECT_EQ(inits, 1);
    ASSERT_EQ(model.tutorials().size(), 3);
    EXPECT_EQ(model.tutorials().first().id, 5) << "highest id first";
    // Two rows share this kind, id 5 with status 1 and id 1 with status 2, so 1 shows that the
    // newer row answers.
    EXPECT_EQ(model.getStatusByKind("like"), 1);
    EXPECT_EQ(model.getStatusByKind("rate_game"), 0);
    EXPECT_EQ(model.getTutorialByKind("rate_game"), nullptr);

    Tutorial* call = model.getTutorialByKind("first_call");
    model.saveTutorial(*call, {{"status", 2}});
    LocalDataDb::settle();
    EXPECT_EQ(db.value("SELECT status FROM tutorials WHERE id = 3"), "2");
    EXPECT_EQ(model.getStatusByKind("first_call"), 0) << "the caller sets the record";
}

TEST(TutorialsModelTest, OnlyAWaitingTutorialIsMarkedShownAndOnlyOnce) {
    LocalDataDb db;
    db.run("INSERT INTO tutorials (id, kind, status) VALUES (1, 'first_call', 0), (2, 'like', 2)");
    TutorialsModel model;
    LocalDataDb::settle();
    EXPECT_TRUE(model.markShown("first_call"));
    // No settle() lies between the two calls, so the first one must count at once and not only
    // when its write is done.
    EXPECT_FALSE(model.markShown("first_call")) << "shown once";
    EXPECT_FALSE(model.markShown("like")) << "past waiting";
    EXPECT_FALSE(model.markShown("rate_game")) << "no row";
    LocalDataDb::settle();
    EXPECT_EQ(model.getStatusByKind("first_call"), 1);
    EXPECT_EQ(db.value("SELECT status FROM tutorials WHERE id = 1"), "1");
    EXPECT_EQ(db.value("SELECT status FROM tutorials WHERE id = 2"), "2");
}

TEST(TutorialsModelTest, AFailedLoadReadsAsNothingShown) {
    LocalDataDb db;
    db.run("INSERT INTO tutorials (id, kind, status) VALUES (1, 'like', 2)");
    db.run("ALTER TABLE tutorials RENAME TO tutorials_gone");
    TutorialsModel model;
    int inits = 0;
    model.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    LocalDataDb::settle();
    // The table gets its name back only after settle(); any earlier, the load could still succeed
    // and the stored 2 would be read.
    db.run("ALTER TABLE tutorials_gone RENAME TO tutorials");
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(model.getStatusByKind("like"), 0);
}

} // namespace
