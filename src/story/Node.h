#pragma once
// One row of `nodes` as the story engine holds it: the columns of the node record and the parsed
// payload. The payload is written back from nodePayload, so there is one copy of it.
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
    QString type;         // may become "deleted" or "removed" during play
    QString type_default; // the authored type
    QString status;
    int chapter_id = 0; // the `sort` of its chapter, not the chapter's chapter_id
    int day = 0;        // story day of its chapter
    int chat_type_id = 0;
    int sort = 0;       // opening order; 0 while closed
    QString date_start; // time of day shown with the message; "-1" or empty before it is set
    int clicks = 0;
    QJsonObject nodePayload;

    bool hasClock() const { return !date_start.isEmpty() && date_start != QLatin1String("-1"); }
    bool isCurrent() const {
        return status == QLatin1String("open") || status == QLatin1String("waiting") ||
               status == QLatin1String("writing");
    }
    QString payloadJson() const {
        return QString::fromUtf8(QJsonDocument(nodePayload).toJson(QJsonDocument::Compact));
    }
};

using NodeFields = unsigned;
