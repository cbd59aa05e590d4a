// The store's places by id: small ids in the table, others in the hash, the same answers.
#include "story/NodeIndex.h"

#include <gtest/gtest.h>

namespace {

TEST(NodeIndexTest, EveryIdIsFoundWhereverItIsKeptAndTheFirstPlaceStands) {
    NodeIndex index;
    const int ids[] = {26644, 3, -5, 1 << 20, 0, 2147483647, 1 << 18, (1 << 18) - 1};
    qsizetype place = 0;
    for (int id : ids)
        index.insert(id, place++);
    index.insert(3, 99); // a second node with the same id: the first keeps it
    place = 0;
    for (int id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(index.find(id), place++);
        EXPECT_TRUE(index.contains(id));
    }
    for (int missing : {1, 2, 4, 26643, -1, (1 << 20) + 1, -2147483647 - 1}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(index.find(missing), -1);
    }

    index.removeFrom(3); // the nodes from place 3 on leave the store
    EXPECT_EQ(index.find(26644), 0);
    EXPECT_EQ(index.find(3), 1);
    EXPECT_EQ(index.find(-5), 2);
    for (int gone : {1 << 20, 0, 2147483647, 1 << 18, (1 << 18) - 1})
        EXPECT_FALSE(index.contains(gone)) << gone;
    index.insert(0, 3); // entered again after the drop
    EXPECT_EQ(index.find(0), 3);
}

} // namespace
