/*
 * Compares nodePlayback(type, status) with a hand-written table that holds one expected playback
 * per node type. One test runs each table row through seven statuses that must not change the
 * result. The other walks the enum by number and covers Writing and Waiting, where a few types
 * leave the table's value. Both read kOpen, so a new node type needs a row there before either can
 * pass.
 */
#include "chat/NodePlayback.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using P = NodePlayback;
using T = NodeType;
using S = NodeStatus;

// The page's playback of every type, as the chat plays it in an open node.
const std::map<NodeType, NodePlayback> kOpen = {
    {T::Abwehrscreen, P::Abwehrscreen},
    {T::Anruf, P::Call},
    {T::Audioplayer, P::ShowAndStep},
    {T::Avatarchange, P::AvatarChange},
    {T::Bgsound, P::BgSound},
    {T::Bitcoins, P::Bitcoins},
    {T::Cancelwrite, P::ShowAndStep},
    {T::Chapteractivate, P::ChapterActivate},
    {T::Chapterend, P::ChapterEnd},
    {T::Chatlistshake, P::ChatlistShake},
    {T::Chattypenote, P::ChattypeNote},
    {T::Codeinput, P::ShowUntilFinished},
    {T::Condition, P::Hold},
    {T::Countdownbomb, P::CountdownBomb},
    {T::Decision, P::Decision},
    {T::Delay, P::Delay},
    {T::Deleted, P::Skip},
    {T::Diarynote, P::DiaryNote},
    {T::Displaytext, P::ShowAndStep},
    {T::Dynamicgroup, P::DynamicGroup},
    {T::Fadetext, P::FadeText},
    {T::Filtereffect, P::FilterEffect},
    {T::Flimmerpicture, P::ShowUntilFinished},
    {T::Gallery, P::Gallery},
    {T::Image, P::Image},
    {T::Imagedisplay, P::ImageDisplay},
    {T::Input, P::Hold},
    {T::Link, P::Link},
    {T::Linkchattype, P::ShowAndStep},
    {T::Media, P::Media},
    {T::Minigame, P::Minigame},
    {T::Note, P::Note},
    {T::Payment, P::Skip},
    {T::Popup, P::Popup},
    {T::Removed, P::ShowAndStep},
    {T::Removenode, P::ShowUntilFinished},
    {T::Spy, P::Spy},
    {T::Stop, P::Stop},
    {T::Text, P::ShowAndStep},
    {T::Textchange, P::ShowUntilFinished},
    {T::Textstatus, P::ShowAndStep},
    {T::Textuser, P::ShowAndStep},
    {T::Themeunlock, P::ThemeUnlock},
    {T::Toast, P::Toast},
    {T::Video, P::Video},
    {T::Unknown, P::Hold},
};

std::string nameOf(NodeType type) {
    return ::testing::PrintToString(type);
}

TEST(NodePlaybackTable, EveryTypeHasThePlaybackOfItsKind) {
    // Map keys are unique, so a type without a row, or one listed twice in place of another, makes
    // the size fall short. The loop below would pass over such a type silently.
    ASSERT_EQ(kOpen.size(), std::size_t(NodeTypeCount));
    for (const auto& [type, expected] : kOpen)
        for (NodeStatus status :
             {S::Open, S::Closed, S::Start, S::Finished, S::Chosen, S::Removed, S::Unknown}) {
            SCOPED_TRACE(nameOf(type) + " " + ::testing::PrintToString(status));
            EXPECT_EQ(int(nodePlayback(type, status)), int(expected));
        }
}

TEST(NodePlaybackTable, WritingAndWaitingNodesPlayFirstAsTheirStatusSays) {
    // Walking the numbers relies on the enumerators running from 0 without gaps; a type missing
    // from kOpen makes at() throw, which fails the test.
    for (int i = 0; i < NodeTypeCount; ++i) {
        const auto type = NodeType(i);
        SCOPED_TRACE(nameOf(type));
        NodePlayback writing = kOpen.at(type);
        // Text is ShowAndStep in the table, but TypeOut while its status is Writing.
        if (type == T::Text || type == T::Textuser) writing = P::TypeOut;
        if (type == T::Textstatus) writing = P::StatusAfterWriting;
        if (type == T::Cancelwrite) writing = P::CancelWriting;
        EXPECT_EQ(int(nodePlayback(type, S::Writing)), int(writing));
        // Only Delay and Fadetext turn Busy while waiting; a waiting Text still gives ShowAndStep.
        const NodePlayback waiting = type == T::Delay || type == T::Fadetext ? P::Busy : kOpen.at(type);
        EXPECT_EQ(int(nodePlayback(type, S::Waiting)), int(waiting));
    }
}

} // namespace
