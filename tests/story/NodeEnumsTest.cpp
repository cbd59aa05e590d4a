/*
 * Checks that node types and statuses survive the way between their enums and the names in the
 * database columns. The plain tests walk every known value to its name and back and try near
 * misses, which must give Unknown. The store test then loads rows with unknown names, saves them
 * and reads the columns again. Unknown has no name of its own, so a node has to carry the text it
 * was read with, or saving it would lose that text.
 */
#include "NodesTestSupport.h"

#include "story/NodeStatus.h"
#include "story/NodeType.h"

#include <QSet>

namespace {

TEST(NodeTypeNames, EveryTypeRoundTripsThroughItsNameAndNoNameIsTaken) {
    QSet<QString> seen;
    // Stops one short of the count, because Unknown holds the last value and has no name. New
    // types therefore belong before it, with values running on from 0.
    for (int i = 0; i < NodeTypeCount - 1; ++i) {
        const auto type = NodeType(i);
        const QString name = nodeTypeName(type);
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(name.isEmpty());
        EXPECT_EQ(name, name.toLower()) << "the columns hold lower-case names";
        EXPECT_EQ(nodeTypeFrom(name), type);
        EXPECT_FALSE(seen.contains(name));
        seen.insert(name);
    }
    EXPECT_EQ(nodeTypeName(NodeType::Unknown), QString());
}

TEST(NodeStatusNames, EveryStatusRoundTripsThroughItsNameAndNoNameIsTaken) {
    QSet<QString> seen;
    for (int i = 0; i < NodeStatusCount - 1; ++i) {
        const auto status = NodeStatus(i);
        const QString name = nodeStatusName(status);
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(name.isEmpty());
        EXPECT_EQ(nodeStatusFrom(name), status);
        EXPECT_FALSE(seen.contains(name));
        seen.insert(name);
    }
    EXPECT_EQ(nodeStatusName(NodeStatus::Unknown), QString());
}

// Matching allows no change of case, no trailing blank and no partial name. Printing differs from
// the name functions: Unknown prints as a word, though its name is empty.
TEST(NodeEnumNames, NamesMatchExactlyAndFailuresPrintTheName) {
    for (const char* other : {"", "Text", "text ", "tex", "texts", "writecancel"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(nodeTypeFrom(QString::fromUtf8(other)), NodeType::Unknown);
        EXPECT_EQ(nodeStatusFrom(QString::fromUtf8(other)), NodeStatus::Unknown);
    }
    EXPECT_EQ(::testing::PrintToString(NodeType::Flimmerpicture), "flimmerpicture");
    EXPECT_EQ(::testing::PrintToString(NodeStatus::Chosen), "chosen");
    EXPECT_EQ(::testing::PrintToString(NodeType::Unknown), "Unknown");
    EXPECT_EQ(::testing::PrintToString(NodeStatus::Unknown), "Unknown");
}

class NodeEnumsStoreTest : public StoryTest {};

TEST_F(NodeEnumsStoreTest, ATypeAndStatusTheGameDoesNotKnowAreWrittenBackAsRead) {
    settingsRow();
    addNode(1, "hologram", "{}", "glowing");
    addNode(2, "text", "{}", "Finished"); // case matters: no known status
    // A default that differs from the type shows that the two texts are kept apart.
    db.run("UPDATE nodes SET type_default = 'oldhologram' WHERE id = 1");
    start();

    Node& unknown = node(1);
    EXPECT_EQ(unknown.type, NodeType::Unknown);
    EXPECT_EQ(unknown.type_default, NodeType::Unknown);
    EXPECT_EQ(unknown.status, NodeStatus::Unknown);
    EXPECT_EQ(unknown.typeName(), "hologram");
    EXPECT_EQ(unknown.typeDefaultName(), "oldhologram");
    EXPECT_EQ(node(2).status, NodeStatus::Unknown);

    // A changed sort proves that the row really was written, so the unknown names beside it were
    // saved and not merely left untouched.
    unknown.sort = 7;
    nodes->saveNode(unknown, Node::STATUS | Node::TYPE | Node::SORT);
    nodes->saveNode(node(2), Node::STATUS);
    settle();
    EXPECT_EQ(db.value("SELECT type FROM nodes WHERE id = 1"), "hologram");
    EXPECT_EQ(db.value("SELECT type_default FROM nodes WHERE id = 1"), "oldhologram");
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 1"), "glowing");
    EXPECT_EQ(db.value("SELECT sort FROM nodes WHERE id = 1"), "7");
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 2"), "Finished");

    // A known value set later is written by its own name.
    unknown.status = NodeStatus::Open;
    // Type and default are both Unknown here, so copying the enum alone would change nothing; the
    // default's text must move too, turning "hologram" into "oldhologram".
    unknown.restoreDefaultType();
    nodes->saveNode(unknown, Node::STATUS | Node::TYPE);
    settle();
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 1"), "open");
    EXPECT_EQ(db.value("SELECT type FROM nodes WHERE id = 1"), "oldhologram");
}

} // namespace
