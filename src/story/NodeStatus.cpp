/*
 * Translates status texts to enum values and back through one constant table.
 */
#include "story/NodeStatus.h"

#include "story/NameTable.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr story::NameTable<NodeStatus, std::size_t(NodeStatus::Unknown)> kStatuses{{{
    {NodeStatus::Closed, "closed"_L1},
    {NodeStatus::Open, "open"_L1},
    {NodeStatus::Start, "start"_L1},
    {NodeStatus::Writing, "writing"_L1},
    {NodeStatus::Waiting, "waiting"_L1},
    {NodeStatus::Finished, "finished"_L1},
    {NodeStatus::Chosen, "chosen"_L1},
    {NodeStatus::Removed, "removed"_L1},
}}};
static_assert(kStatuses.inEnumOrder(), "the rows follow the enum");

} // namespace

NodeStatus nodeStatusFrom(QStringView name) {
    return kStatuses.from(name, NodeStatus::Unknown);
}

// The reference stays valid until the program ends, as the texts are built once and kept. Unknown
// has index 8, one past the eight rows, and so picks the empty text at the end.
const QString& nodeStatusName(NodeStatus status) {
    static const auto texts = kStatuses.texts();
    return texts[std::size_t(status)];
}

void PrintTo(NodeStatus status, std::ostream* os) {
    kStatuses.print(status, os);
}
