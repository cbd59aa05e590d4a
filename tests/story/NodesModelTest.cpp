/*
 * Loads nodes and tutorials from a local database and checks their order, the single INIT report,
 * lookups by id or kind, and the path of a tutorial edit to its row. Each test writes its rows
 * first, then builds the model, adds its listeners and calls LocalDataDb::settle() before reading
 * results. The order matters: the rows must exist before the load, and the listeners count INIT
 * only because it comes after construction.
 */
#include "../data/LocalDataDb.h"

#include "app/App.h"
#include "story/NodesModel.h"
#include "story/TutorialsModel.h"

#include <gtest/gtest.h>

namespace {

class NodesModelTest : public ::testing::Test {
protected:
    void SetUp() override { timekeeping::Clock::instance().useManual(); }
    void TearDown() override {
        // Runs while the db member still exists; pending timers are cancelled before the real
        // clock returns, so none carries over into the next test.
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useReal();
    }
    LocalDataDb db;
};

TEST_F(NodesModelTest, LoadsEveryPageInSortOrderAndReportsOnce) {
    // One node more than a page; ties in sort and chapter keep their id order across pages.
    db.run(R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 13001)
INSERT INTO nodes (id, chapter_id, type, status, sort, payload)
  SELECT i, 50000, 'text', 'closed', 0, '{"children":[' || (i + 1) || ']}' FROM n;
UPDATE nodes SET sort = 7, status = 'finished' WHERE id IN (5, 9);
UPDATE nodes SET sort = 3 WHERE id = 12000;
UPDATE nodes SET payload = '-1' WHERE id = 13001;
)sql");
    NodesModel model;
    int inits = 0;
    model.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    LocalDataDb::settle();

    EXPECT_EQ(inits, 1);
    ASSERT_EQ(model.nodes().size(), 13001);
    QSet<int> ids;
    // The size alone would still be 13001 if one row were read twice at a page boundary and
    // another skipped; the set of ids exposes that.
    for (const Node& n : model.nodes())
        ids.insert(n.id);
    EXPECT_EQ(ids.size(), 13001) << "no node twice, none left out";
    // The 12998 rows left at sort 0 fill places 0 to 12997, so sort 3 lands at 12998 and the two
    // rows of sort 7 follow by id.
    EXPECT_EQ(model.nodes()[12998].id, 12000);
    EXPECT_EQ(model.nodes()[12999].id, 5);
    EXPECT_EQ(model.nodes()[13000].id, 9);
    ASSERT_NE(model.getLatestNodeBySort(), nullptr);
    EXPECT_EQ(model.getLatestNodeBySort()->id, 5) << "the first of equal sorts in load order";

    ASSERT_NE(model.getNodeById(77), nullptr);
    EXPECT_EQ(model.getNodeById(77)->nodePayload.value("children").toArray().first().toInt(), 78);
    EXPECT_TRUE(model.getNodeById(13001)->nodePayload.isEmpty()) << "a payload that is no record";
    EXPECT_EQ(model.getNodeById(99999), nullptr);
}

TEST_F(NodesModelTest, AnEmptyTableStillReports) {
    NodesModel nodes;
    TutorialsModel tutorials;
    int inits = 0;
    nodes.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    tutorials.addEventListener(MainModel::INIT, [&](const display::Event&) { ++inits; });
    LocalDataDb::settle();
    EXPECT_EQ(inits, 2);
    EXPECT_EQ(nodes.getLatestNodeBySort(), nullptr);
    EXPECT_EQ(tutorials.getStatusByKind("episodeinfo"), 0);
}

TEST_F(NodesModelTest, TutorialWritesGoToTheRowAndLeaveTheRecord) {
    db.run("INSERT INTO tutorials (id, kind, status) VALUES (1, 'episodeinfo', 0), (2, 'episodeinfo', 1)");
    TutorialsModel tutorials;
    LocalDataDb::settle();
    Tutorial* t = tutorials.getTutorialByKind("episodeinfo");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->id, 2) << "newest first";
    EXPECT_EQ(tutorials.getStatusByKind("episodeinfo"), 1);

    tutorials.saveTutorial(*t, {{"status", 2}});
    // Pasted into an UPDATE as a column name, this key would set status to 0 and kind to 'x'; row
    // 2 reading episodeinfo2 below shows that it did not.
    tutorials.saveTutorial(*t, {{"status = 0, kind", "x"}}); // not a column: refused
    LocalDataDb::settle();
    EXPECT_EQ(db.value("SELECT group_concat(kind || status) FROM tutorials"), "episodeinfo0,episodeinfo2");
    EXPECT_EQ(t->status, 1);
}

} // namespace
