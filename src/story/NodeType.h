#pragma once
// The kinds of story node, as the `type` and `type_default` columns of `nodes` name them. A
// node's type is read once, where its row is read; a name the game does not know becomes
// Unknown and the node keeps the text (Node::unknownType), so it is written back as it came.
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <iosfwd>

enum class NodeType : quint8 {
    Abwehrscreen,
    Anruf,
    Audioplayer,
    Avatarchange,
    Bgsound,
    Bitcoins,
    Cancelwrite,
    Chapteractivate,
    Chapterend,
    Chatlistshake,
    Chattypenote,
    Codeinput,
    Condition,
    Countdownbomb,
    Decision,
    Delay,
    Deleted,
    Diarynote,
    Displaytext,
    Dynamicgroup,
    Fadetext,
    Filtereffect,
    Flimmerpicture,
    Gallery,
    Image,
    Imagedisplay,
    Input,
    Link,
    Linkchattype,
    Media,
    Minigame,
    Note,
    Payment,
    Popup,
    Removed,
    Removenode,
    Spy,
    Stop,
    Text,
    Textchange,
    Textstatus,
    Textuser,
    Themeunlock,
    Toast,
    Video,
    Unknown, // a name the game does not know; always last
};

inline constexpr int NodeTypeCount = int(NodeType::Unknown) + 1;

// The type a name stands for; Unknown for any other name.
NodeType nodeTypeFrom(QStringView name);
// The name the content and the database use; "" for Unknown.
const QString& nodeTypeName(NodeType type);
// For test failures: the name, or "Unknown".
void PrintTo(NodeType type, std::ostream* os);
