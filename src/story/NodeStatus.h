#pragma once
// Where a story node stands in play, as the `status` column of `nodes` names it. Read once with
// the node's row; a name the game does not know becomes Unknown and the node keeps the text
// (Node::unknownStatus), so it is written back as it came.
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <iosfwd>

enum class NodeStatus : quint8 {
    Closed,
    Open,
    Start,
    Writing,
    Waiting,
    Finished,
    Chosen,
    Removed,
    Unknown, // a name the game does not know (or none); always last
};

inline constexpr int NodeStatusCount = int(NodeStatus::Unknown) + 1;

// The status a name stands for; Unknown for any other name.
NodeStatus nodeStatusFrom(QStringView name);
// The name the content and the database use; "" for Unknown.
const QString& nodeStatusName(NodeStatus status);
// For test failures: the name, or "Unknown".
void PrintTo(NodeStatus status, std::ostream* os);
