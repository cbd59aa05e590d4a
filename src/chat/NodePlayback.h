#pragma once
// What the chat page does with a current node, by its type and status: one kind of playback per
// handler of the page (ChatPlayback.cpp). Types without a handler hold the story at the node.
#include "story/NodeStatus.h"
#include "story/NodeType.h"

enum class NodePlayback : quint8 {
    TypeOut,            // the contact types: writing indicator, then the bubble
    StatusAfterWriting, // a status line once its writing delay has passed
    CancelWriting,      // the writing of another node stops, then this one shows
    Busy,               // the page waits the node's busy delay
    Delay,              // a delay's offline text, then the next step
    ShowAndStep,        // the entry, then the next step at once
    Minigame,           // the level category opens; the story steps on
    Skip,               // nothing to show: the next step
    DiaryNote,          // the note goes to the diary; the next step
    ChapterActivate,    // a chapter's activation code is given
    Image,              // a picture, or the player's picture answer
    Decision,           // the answers go to the panel
    Stop,               // the story stops for the player's answer
    ShowUntilFinished,  // the entry until the node is finished, then the next step
    ChapterEnd,         // the chapter ends
    DynamicGroup,       // the group's members change
    Bitcoins,           // the player is paid once
    CountdownBomb,      // the bomb's countdown is set
    ThemeUnlock,        // a theme becomes available
    ChattypeNote,       // a chat's note changes
    AvatarChange,       // a chat's avatar and name change
    ChatlistShake,      // the chat list shakes
    Spy,                // the spy entry, then the next step
    ImageDisplay,       // the picture on the chat's ground shows or goes
    Toast,
    Popup,
    Video,
    FadeText,
    FilterEffect,
    BgSound,
    Call,         // the phone rings
    Abwehrscreen, // the defence screen
    Note,
    Link,
    Media,
    Gallery,
    Hold, // the story waits here until something else moves it on
};

inline constexpr int NodePlaybackCount = int(NodePlayback::Hold) + 1;

NodePlayback nodePlayback(NodeType type, NodeStatus status);
