// Static chapter groups: the group row names its next chapter by sort.
#include "ChapterStoryTestSupport.h"

namespace {

class ChapterGroupsTest : public ChapterStoryTest {};

TEST_F(ChapterGroupsTest, TheNextChapterAfterAGroupIsItsRowsSortOrMinusOne) {
    settingsRow();
    db.run("INSERT INTO chapter_groups (id, next_chapter_id) VALUES (1, 500), (2, 0)");
    startAll();
    EXPECT_EQ(groups->getNextChapterAfterGroup(1), 500);
    EXPECT_EQ(groups->getNextChapterAfterGroup(2), 0);
    EXPECT_EQ(groups->getNextChapterAfterGroup(3), -1);
    EXPECT_EQ(groups->getChapterGroupById(3), nullptr);
    int calls = 0;
    groups->save(*groups->getChapterGroupById(1), [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
}

} // namespace
