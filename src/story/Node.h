#pragma once
// One row of `nodes` as the story engine holds it: the columns of the node record and the parsed
// payload. The payload is written back from nodePayload, so there is one copy of it.
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

struct Node {
    int id = 0;
    QString type;
    QString status;
    int chapter_id = 0; // the `sort` of its chapter, not the chapter's chapter_id
    int chat_type_id = 0;
    int sort = 0;       // opening order; 0 while closed
    QString date_start; // time of day shown with the message, "-1" before it is set
    int clicks = 0;
    QJsonObject nodePayload;

    QString payloadJson() const {
        return QString::fromUtf8(QJsonDocument(nodePayload).toJson(QJsonDocument::Compact));
    }
};
