/*
 * Translates type texts to enum values and back through one constant table. Reading a name
 * searches the rows, while writing one is a plain index into texts built once, so both directions
 * depend on the rows matching the enum.
 */
#include "story/NodeType.h"

#include "story/NameTable.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The row count comes from Unknown, which must therefore stay last: its value 45 makes room for
// the 45 named types.
constexpr story::NameTable<NodeType, std::size_t(NodeType::Unknown)> kTypes{{{
    {NodeType::Abwehrscreen, "abwehrscreen"_L1},
    {NodeType::Anruf, "anruf"_L1},
    {NodeType::Audioplayer, "audioplayer"_L1},
    {NodeType::Avatarchange, "avatarchange"_L1},
    {NodeType::Bgsound, "bgsound"_L1},
    {NodeType::Bitcoins, "bitcoins"_L1},
    {NodeType::Cancelwrite, "cancelwrite"_L1},
    {NodeType::Chapteractivate, "chapteractivate"_L1},
    {NodeType::Chapterend, "chapterend"_L1},
    {NodeType::Chatlistshake, "chatlistshake"_L1},
    {NodeType::Chattypenote, "chattypenote"_L1},
    {NodeType::Codeinput, "codeinput"_L1},
    {NodeType::Condition, "condition"_L1},
    {NodeType::Countdownbomb, "countdownbomb"_L1},
    {NodeType::Decision, "decision"_L1},
    {NodeType::Delay, "delay"_L1},
    {NodeType::Deleted, "deleted"_L1},
    {NodeType::Diarynote, "diarynote"_L1},
    {NodeType::Displaytext, "displaytext"_L1},
    {NodeType::Dynamicgroup, "dynamicgroup"_L1},
    {NodeType::Fadetext, "fadetext"_L1},
    {NodeType::Filtereffect, "filtereffect"_L1},
    {NodeType::Flimmerpicture, "flimmerpicture"_L1},
    {NodeType::Gallery, "gallery"_L1},
    {NodeType::Image, "image"_L1},
    {NodeType::Imagedisplay, "imagedisplay"_L1},
    {NodeType::Input, "input"_L1},
    {NodeType::Link, "link"_L1},
    {NodeType::Linkchattype, "linkchattype"_L1},
    {NodeType::Media, "media"_L1},
    {NodeType::Minigame, "minigame"_L1},
    {NodeType::Note, "note"_L1},
    {NodeType::Payment, "payment"_L1},
    {NodeType::Popup, "popup"_L1},
    {NodeType::Removed, "removed"_L1},
    {NodeType::Removenode, "removenode"_L1},
    {NodeType::Spy, "spy"_L1},
    {NodeType::Stop, "stop"_L1},
    {NodeType::Text, "text"_L1},
    {NodeType::Textchange, "textchange"_L1},
    {NodeType::Textstatus, "textstatus"_L1},
    {NodeType::Textuser, "textuser"_L1},
    {NodeType::Themeunlock, "themeunlock"_L1},
    {NodeType::Toast, "toast"_L1},
    {NodeType::Video, "video"_L1},
}}};
// A new enumerator without its row leaves the last row zero-filled; its value 0 then differs from
// its index and the build stops. A misspelt name passes this check.
static_assert(kTypes.inEnumOrder(), "the rows follow the enum");

} // namespace

// The match is exact, letter case included: "text" gives Text, but "Text" gives Unknown.
NodeType nodeTypeFrom(QStringView name) {
    return kTypes.from(name, NodeType::Unknown);
}

// Node::typeName takes an empty result as the sign to use the text it kept, and passes the
// reference on, so the texts must outlive the call.
const QString& nodeTypeName(NodeType type) {
    static const auto texts = kTypes.texts();
    return texts[std::size_t(type)];
}

void PrintTo(NodeType type, std::ostream* os) {
    kTypes.print(type, os);
}
