/*
 * Turns a story node's type and status into the one kind of playback the page runs for it. The
 * rows are spread at compile time over an array indexed by the type's number, so a lookup is a
 * single read. nodePlayback() tests the status first and falls back to that array, so a node being
 * written or waiting can get a different answer from the one its type alone would give. Nothing
 * here changes at run time.
 */
#include "chat/NodePlayback.h"

#include <array>
#include <utility>

namespace {

using Row = std::pair<NodeType, NodePlayback>;

// Every type the page plays; the others (a condition, a type the game does not know) hold.
constexpr Row kRows[] = {
    {NodeType::Delay, NodePlayback::Delay},
    {NodeType::Text, NodePlayback::ShowAndStep},
    {NodeType::Textuser, NodePlayback::ShowAndStep},
    {NodeType::Textstatus, NodePlayback::ShowAndStep},
    {NodeType::Cancelwrite, NodePlayback::ShowAndStep},
    {NodeType::Removed, NodePlayback::ShowAndStep},
    {NodeType::Audioplayer, NodePlayback::ShowAndStep},
    {NodeType::Displaytext, NodePlayback::ShowAndStep},
    {NodeType::Linkchattype, NodePlayback::ShowAndStep},
    {NodeType::Minigame, NodePlayback::Minigame},
    {NodeType::Deleted, NodePlayback::Skip},
    {NodeType::Payment, NodePlayback::Skip},
    {NodeType::Diarynote, NodePlayback::DiaryNote},
    {NodeType::Chapteractivate, NodePlayback::ChapterActivate},
    {NodeType::Image, NodePlayback::Image},
    {NodeType::Decision, NodePlayback::Decision},
    {NodeType::Stop, NodePlayback::Stop},
    {NodeType::Codeinput, NodePlayback::ShowUntilFinished},
    {NodeType::Removenode, NodePlayback::ShowUntilFinished},
    {NodeType::Textchange, NodePlayback::ShowUntilFinished},
    {NodeType::Flimmerpicture, NodePlayback::ShowUntilFinished},
    {NodeType::Input, NodePlayback::Hold},
    {NodeType::Chapterend, NodePlayback::ChapterEnd},
    {NodeType::Dynamicgroup, NodePlayback::DynamicGroup},
    {NodeType::Bitcoins, NodePlayback::Bitcoins},
    {NodeType::Countdownbomb, NodePlayback::CountdownBomb},
    {NodeType::Themeunlock, NodePlayback::ThemeUnlock},
    {NodeType::Chattypenote, NodePlayback::ChattypeNote},
    {NodeType::Avatarchange, NodePlayback::AvatarChange},
    {NodeType::Chatlistshake, NodePlayback::ChatlistShake},
    {NodeType::Spy, NodePlayback::Spy},
    {NodeType::Imagedisplay, NodePlayback::ImageDisplay},
    {NodeType::Toast, NodePlayback::Toast},
    {NodeType::Popup, NodePlayback::Popup},
    {NodeType::Video, NodePlayback::Video},
    {NodeType::Fadetext, NodePlayback::FadeText},
    {NodeType::Filtereffect, NodePlayback::FilterEffect},
    {NodeType::Bgsound, NodePlayback::BgSound},
    {NodeType::Anruf, NodePlayback::Call},
    {NodeType::Abwehrscreen, NodePlayback::Abwehrscreen},
    {NodeType::Note, NodePlayback::Note},
    {NodeType::Link, NodePlayback::Link},
    {NodeType::Media, NodePlayback::Media},
    {NodeType::Gallery, NodePlayback::Gallery},
};

// Hold goes into every slot before the rows are written: a slot left at zero would mean TypeOut,
// the enum's first value, and a type without a row would be typed out. If two rows name the same
// type, the later one wins.
constexpr std::array<NodePlayback, NodeTypeCount> byType() {
    std::array<NodePlayback, NodeTypeCount> table{};
    table.fill(NodePlayback::Hold);
    for (const Row& row : kRows)
        table[std::size_t(row.first)] = row.second;
    return table;
}

// Worked out by the compiler, so a row whose type lies outside NodeTypeCount breaks the build
// instead of writing past the array.
constexpr std::array<NodePlayback, NodeTypeCount> kByType = byType();

} // namespace

// The same type can give two answers: Text gives TypeOut while Writing and ShowAndStep otherwise;
// Fadetext gives Busy while Waiting and FadeText otherwise.
NodePlayback nodePlayback(NodeType type, NodeStatus status) {
    // A node still being written is typed out first; one waiting is the page's busy time.
    if (status == NodeStatus::Writing) switch (type) {
        case NodeType::Text:
        case NodeType::Textuser:
            return NodePlayback::TypeOut;
        case NodeType::Textstatus:
            return NodePlayback::StatusAfterWriting;
        case NodeType::Cancelwrite:
            return NodePlayback::CancelWriting;
        // Other types have no typing phase and go on to the table: an Image node in Writing still
        // gives Image.
        default:
            break;
        }
    if (status == NodeStatus::Waiting && (type == NodeType::Delay || type == NodeType::Fadetext))
        return NodePlayback::Busy;
    // The index is not checked, so the type must be below NodeTypeCount.
    return kByType[std::size_t(type)];
}
