/*
 * Checks how nodes the player has already reached are rewritten: new text and fonts, removed
 * messages, whole chapters or chats that vanish, a closed past, paid currency nodes and the search
 * for missing children. The tests write their rows first, call start() to load them, and then work
 * through the nodes model. A change shows on the node in memory at once, while the table follows
 * when settle() runs the queued writes, so node(id) can be read right after a call but the
 * database only after settling. Relays and hooks are set after start() to record what the model
 * tells the rest of the game.
 */
#include "NodesTestSupport.h"
#include "app/App.h"
#include "support/TestHub.h"

namespace {

class RewritingTest : public StoryTest {
protected:
    // Reads the row, not the model, so call settle() first or the payload from before the change
    // comes back.
    QString storedPayload(int id) {
        return db.value(
            QStringLiteral("SELECT payload FROM nodes WHERE id = %1").arg(id).toUtf8().constData());
    }
};

TEST_F(RewritingTest, ANewTextKeepsThePreviousValuesOfWhatItReplaces) {
    settingsRow();
    addNode(1, "text", R"({"text_id":"t1","text_smiley":"","text_smileycount":2,"children":[2]})", "finished",
            50000, 1, 1, "10:00");
    start();
    // The node_id arrives as text here and as a number in the second rewrite below; both find node
    // 1.
    Node* changed = nodes->setNewNodeText(json(R"({"node_id":"1","text_id":"t2","text_smiley":"grin",
                                                   "text_smileycount":0})"));
    ASSERT_EQ(changed, &node(1));
    const QJsonObject& p = node(1).nodePayload;
    EXPECT_EQ(p.value("text_id").toString(), "t2");
    EXPECT_EQ(p.value("text_id_old").toString(), "t1");
    EXPECT_EQ(p.value("text_smiley").toString(), "") << "an empty smiley is not replaced";
    EXPECT_FALSE(p.contains("text_smiley_old"));
    EXPECT_EQ(p.value("text_smileycount").toInt(), 2) << "the number 0 is no new value";

    nodes->setNewNodeText(json(R"({"node_id":1,"text_id":"t3"})"));
    // The old key goes back one step: after t1, t2 and t3 it holds t2, and t1 is gone.
    EXPECT_EQ(node(1).nodePayload.value("text_id_old").toString(), "t2")
        << "the key before the second change";
    settle();
    const QJsonObject stored = QJsonDocument::fromJson(storedPayload(1).toUtf8()).object();
    // Compares the whole payload, so keys the rewrite did not name, such as children, must also
    // have survived in the row.
    EXPECT_EQ(stored, node(1).nodePayload);

    // An unknown id is answered with null by all three calls, and callers have to check for it.
    EXPECT_EQ(nodes->setNewNodeText(json(R"({"node_id":"404","text_id":"x"})")), nullptr);
    EXPECT_EQ(nodes->setNewFont(json(R"({"node_id":"404","font":"x"})")), nullptr);
    EXPECT_EQ(nodes->setNodeAsRemoved(404), nullptr);
}

TEST_F(RewritingTest, FontAndRemovedMessage) {
    settingsRow();
    addNode(1, "text", R"({"font":"old"})", "finished", 50000, 1, 1, "10:00");
    start();
    nodes->setNewFont(json(R"({"node_id":1,"font":"witcherfont"})"));
    EXPECT_EQ(node(1).nodePayload.value("font").toString(), "witcherfont");
    nodes->setNewFont(json(R"({"node_id":1})"));
    EXPECT_FALSE(node(1).nodePayload.contains("font")) << "no font in the rewrite: the key goes";
    EXPECT_EQ(nodes->setNodeAsRemoved(1), &node(1));
    EXPECT_EQ(node(1).type, NodeType::Removed);
    // The original type stays in type_default, while the row below loses its payload along with
    // its type.
    EXPECT_EQ(node(1).type_default, NodeType::Text);
    settle();
    EXPECT_EQ(db.value("SELECT type || ' ' || payload FROM nodes WHERE id = 1"), "removed {}");
}

// Nodes 1, 2 and 4 have been reached and change type at once; node 3 is still closed and stays as
// it is. The view then hears of them one at a time, 10 ms apart, and the callback waits for the
// table.
TEST_F(RewritingTest, AChapterVanishesEntryByEntryAndCallsBackWhenWritten) {
    settingsRow();
    addNode(1, "text", "{}", "finished", 70000, 1, 1, "10:00");
    addNode(2, "text", "{}", "open", 70000, 1, 2, "10:00");
    addNode(3, "text", "{}", "closed", 70000);
    addNode(4, "text", "{}", "finished", 70000, 1, 3, "10:00");
    addNode(5, "text", "{}", "finished", 80000, 1, 3, "10:00");
    addNode(9, "removenode", "{}", "open", 80000, 1, 4, "10:00");
    start();
    QList<QPair<int, qint64>> removed;
    NodesModel::relays().removeNodeEntry = [&](const Node& n) {
        removed.append({n.id, timekeeping::Clock::instance().elapsed()});
    };
    const qint64 t0 = timekeeping::Clock::instance().elapsed();
    int calls = 0;
    Node* reported = nullptr;
    nodes->setChapterNodesAsDeleted(70000, &node(9), [&](Node* n) {
        ++calls;
        reported = n;
    });
    for (int id : {1, 2, 4})
        EXPECT_EQ(node(id).type, NodeType::Deleted) << id;
    EXPECT_EQ(node(3).type, NodeType::Text) << "never reached";
    EXPECT_EQ(node(5).type, NodeType::Text);
    EXPECT_EQ(calls, 0) << "not before the table is written";
    // The three removals fall at t0, t0 + 10 and t0 + 20, so 20 ms is just enough for the last.
    advance(20);
    ASSERT_EQ(removed.size(), 3);
    EXPECT_EQ(removed[0], qMakePair(1, t0));
    EXPECT_EQ(removed[1], qMakePair(2, t0 + 10));
    EXPECT_EQ(removed[2], qMakePair(4, t0 + 20));
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, &node(9));
    EXPECT_EQ(db.value("SELECT group_concat(type, ' ') FROM (SELECT * FROM nodes ORDER BY id)"),
              "deleted deleted text deleted text removenode");

    // No reached node: the callback at once.
    int empty = 0;
    // With nothing to write there is nothing to wait for, so the callback runs before the call
    // returns and passes on the null it was given.
    nodes->setChapterNodesAsDeleted(12345, nullptr, [&](Node* n) {
        ++empty;
        EXPECT_EQ(n, nullptr);
    });
    EXPECT_EQ(empty, 1);
}

// Works through the chapters of chat type 4, at sorts 60000 and 62000, and leaves chat 5 alone.
// Here the callback does not wait for the table, unlike with a single chapter, and the chat is
// emptied in one go instead of node by node.
TEST_F(RewritingTest, AContactsChaptersVanishAndItsChatEmpties) {
    settingsRow();
    addChapter(1, 60000, 6, 4);
    addChapter(2, 61000, 7, 5);
    addChapter(3, 62000, 8, 4);
    addNode(1, "text", "{}", "finished", 60000, 4, 1, "10:00");
    addNode(2, "text", "{}", "finished", 61000, 5, 1, "10:00");
    addNode(3, "text", "{}", "open", 62000, 4, 2, "10:00");
    addNode(4, "text", "{}", "closed", 62000, 4);
    start();
    QList<int> emptied;
    NodesModel::relays().removeAllNodes = [&](int chatTypeId) { emptied << chatTypeId; };
    int calls = 0;
    nodes->setChattypeNodesAsDeleted(4, &node(1), [&](Node* n) {
        ++calls;
        EXPECT_EQ(n, &node(1));
    });
    EXPECT_EQ(calls, 1) << "at once";
    EXPECT_EQ(emptied, QList<int>{4});
    settle();
    EXPECT_EQ(db.value("SELECT group_concat(type, ' ') FROM (SELECT * FROM nodes ORDER BY id)"),
              "deleted text deleted text");
    for (int id : {1, 3})
        EXPECT_EQ(node(id).type, NodeType::Deleted);

    // A chat type without chapters: nothing changes, its chat still empties, the callback comes.
    nodes->setChattypeNodesAsDeleted(77, nullptr, [&](Node*) { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(emptied, (QList<int>{4, 77}));
}

TEST_F(RewritingTest, ClosingThePastAndResettingAChapter) {
    settingsRow();
    addNode(1, "text", "{}", "finished", 50000, 1, 1, "10:00");
    addNode(2, "text", "{}", "open", 50000, 1, 2, "10:00");
    addNode(3, "fadetext", "{}", "writing", 60000, 1, 3, "10:00");
    addNode(4, "text", "{}", "finished", 60000, 1, 3, "10:00");
    start();
    node(1).status = NodeStatus::Chosen; // a pending write of a row the bulk update covers
    nodes->saveNode(node(1), Node::STATUS);
    // Only node 3 is spared, by its id: node 4 has the same sort of 3 and is closed all the same.
    nodes->removeAllPastNodes(3);
    EXPECT_EQ(node(3).status, NodeStatus::Writing);
    for (int id : {1, 2, 4})
        EXPECT_EQ(node(id).status, NodeStatus::Closed) << id;
    settle();
    // The queued "chosen" of node 1 must not land on top of the bulk update, or the row would
    // differ from the closed node in memory.
    EXPECT_EQ(db.value("SELECT group_concat(status, ' ') FROM (SELECT * FROM nodes ORDER BY id)"),
              "closed closed writing closed");

    // Puts chapter 60000 back to unplayed, with sort 0 and date "-1", and opens node 4 as the
    // place to begin again. The query joins the three columns, so an open node reads "open0-1".
    nodes->resetNodesByChapterId(60000, 4);
    EXPECT_EQ(node(3).status, NodeStatus::Closed);
    EXPECT_EQ(node(4).status, NodeStatus::Open);
    EXPECT_EQ(node(4).sort, 0);
    EXPECT_EQ(node(4).date_start, "-1");
    settle();
    EXPECT_EQ(
        db.value("SELECT group_concat(status || sort || date_start, ' ') FROM (SELECT * FROM nodes WHERE "
                 "chapter_id = 60000 ORDER BY id)"),
        "closed0-1 open0-1");
}

TEST_F(RewritingTest, CurrencyNodesArePaidOutOnce) {
    struct Case {
        const char* list;
        int id;
        bool used;
    };
    // The id has to match a whole entry of the list. 53 is part of 530, 5300 and 153, and none of
    // these counts as paid.
    const Case cases[] = {
        {"530,5300", 53, false}, {"53", 53, true}, {"1,53,7", 53, true}, {"", 53, false}, {"153", 53, false},
    };
    settingsRow();
    addVariable(1, "duze_node_used", "", "input");
    start();
    Variable* used = variables->getVariableByName("duze_node_used");
    ASSERT_NE(used, nullptr);
    for (const Case& c : cases) {
        used->value = c.list;
        EXPECT_EQ(nodes->wasBitcoinNodeAlreadyUsed(c.id), c.used) << c.list;
    }
    used->value = "";
    // The first id goes into an empty list without a comma, the second is added after one, which
    // gives "53,7".
    nodes->saveUsedBitcoinNode(53);
    nodes->saveUsedBitcoinNode(7);
    EXPECT_EQ(used->value, "53,7");
    EXPECT_TRUE(nodes->wasBitcoinNodeAlreadyUsed(7));
    settle();
    EXPECT_EQ(db.value("SELECT value FROM variables WHERE id = 1"), "53,7");
}

TEST_F(RewritingTest, WithoutTheCurrencyListNothingCountsAsPaid) {
    settingsRow();
    start();
    EXPECT_FALSE(nodes->wasBitcoinNodeAlreadyUsed(53));
    // With no variable to hold the list the save has nowhere to write and is passed over, so the
    // node still counts as unpaid.
    nodes->saveUsedBitcoinNode(53);
    EXPECT_FALSE(nodes->wasBitcoinNodeAlreadyUsed(53));
}

TEST_F(RewritingTest, MissingChildrenGoToTheFlowTestLog) {
    settingsRow();
    addNode(1, "text", R"({"children":[2]})");
    addNode(2, "text", R"({"children":[]})");
    start();
    int loading = 0;
    AppServices::hooks().startLoading = [&] { ++loading; };
    AppServices::hooks().stopLoading = [&] { --loading; };
    QStringList logged;
    testsupport::hub()->addEventListener(
        App::ABLAUFTEST_UPDATE,
        [&](const display::Event& e) {
            EXPECT_EQ(e.data.toMap().value("kind").toString(), "log");
            // The counter is 1 only between startLoading and stopLoading, so the log lines have to
            // be sent before the loading view is taken away.
            EXPECT_EQ(loading, 1) << "while the loading view shows";
            logged << e.data.toMap().value("message").toString();
        },
        nodes);
    EXPECT_EQ(nodes->searchMissingNodes(),
              (QStringList{"- START searchMissingNodes -", "- END searchMissingNodes -"}));
    EXPECT_EQ(logged.size(), 2);
    EXPECT_EQ(loading, 0);

    // Node 1 exists and node 8 does not, so only 8 is reported, with its parent 2. The line stands
    // at index 1, between the START and END lines.
    node(2).nodePayload = json(R"({"children":[8,1]})");
    EXPECT_EQ(nodes->searchMissingNodes().at(1), "searchMissingNodes :: Missing: 8; Child in: 2");
}

} // namespace
