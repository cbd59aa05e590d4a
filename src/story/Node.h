#pragma once
// One row of `nodes` as the story engine holds it: the columns of the node record and the parsed
// payload. The payload is written back from nodePayload, so there is one copy of it.
#include "story/NodeStatus.h"
#include "story/NodeType.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

struct Node {
    // The columns a save can write (NodesModel::saveNode), as flags.
    enum Field : unsigned {
        STATUS = 1u << 0,
        SORT = 1u << 1,
        DATE_START = 1u << 2,
        TYPE = 1u << 3,
        PAYLOAD = 1u << 4,
        CLICKS = 1u << 5,
    };

    int id = 0;
    NodeType type = NodeType::Unknown;         // may become Deleted or Removed during play
    NodeType type_default = NodeType::Unknown; // the authored type
    NodeStatus status = NodeStatus::Unknown;
    int chapter_id = 0; // the `sort` of its chapter, not the chapter's chapter_id
    int day = 0;        // story day of its chapter
    int chat_type_id = 0;
    int sort = 0;       // opening order; 0 while closed
    QString date_start; // time of day shown with the message; "-1" or empty before it is set
    int clicks = 0;
    QJsonObject nodePayload;
    // The text of a type or status the game does not know, kept so that it is written back as it
    // was read; read only while the field is Unknown.
    QString unknownType, unknownTypeDefault, unknownStatus;
    // Where the record's marked write waits in its model's write-behind; -1 when none. The
    // model checks it against its own list, so a copy of a record never passes for the record.
    int pendingWrite = -1;

    bool hasClock() const { return !date_start.isEmpty() && date_start != QLatin1String("-1"); }
    bool isCurrent() const {
        return status == NodeStatus::Open || status == NodeStatus::Waiting || status == NodeStatus::Writing;
    }
    // The names as the database and the traces hold them.
    const QString& typeName() const { return nameOr(nodeTypeName(type), unknownType); }
    const QString& typeDefaultName() const { return nameOr(nodeTypeName(type_default), unknownTypeDefault); }
    const QString& statusName() const { return nameOr(nodeStatusName(status), unknownStatus); }
    // Read from a name, keeping one the game does not know.
    void setType(const QString& name) {
        type = parsed(nodeTypeFrom(name), NodeType::Unknown, name, unknownType);
    }
    void setTypeDefault(const QString& name) {
        type_default = parsed(nodeTypeFrom(name), NodeType::Unknown, name, unknownTypeDefault);
    }
    void setStatus(const QString& name) {
        status = parsed(nodeStatusFrom(name), NodeStatus::Unknown, name, unknownStatus);
    }
    // Back to the authored type (the rewrites of a restart and a reset).
    void restoreDefaultType() {
        type = type_default;
        unknownType = unknownTypeDefault;
    }
    QString payloadJson() const {
        return QString::fromUtf8(QJsonDocument(nodePayload).toJson(QJsonDocument::Compact));
    }

private:
    static const QString& nameOr(const QString& known, const QString& unknown) {
        return known.isEmpty() ? unknown : known;
    }
    template <typename E> static E parsed(E value, E unknown, const QString& name, QString& kept) {
        kept = value == unknown ? name : QString();
        return value;
    }
};

using NodeFields = unsigned;
