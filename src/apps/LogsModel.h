#pragma once
// The testers' local log (table `logs`) and its upload to "logs/receiveLogs" together with the
// state of every story node. An entry is stored as Base64 of its UTF-8 text, with the local time
// and the running number of this model (1, 2, ... from every start), so that entries of one second
// keep their order.
#include "data/TableModel.h"

#include <functional>

class LogsModel : public TableModel {
public:
    static inline const QString URL_SENDLOGS = QStringLiteral("logs/receiveLogs");
    static inline const QString SEPARATOR = QStringLiteral("<br><br><hr><br><br>");

    // The model loads nothing; one statement through the queue tells the start-up it is ready.
    LogsModel() : TableModel(QStringLiteral("SELECT id FROM settings LIMIT 1")) {}

    void insertEntry(const QString& logEntry);
    // Builds the upload (every entry by time, then running number, then the node states) and
    // sends it; the popup says whether the server took it: only an answer with `success` true
    // counts as sent. done, when given, hears the same outcome after the popup.
    void sendLogs(std::function<void(bool sent)> done = {});
    // The upload text from the rows of the two reads (a failed read counts as no rows).
    static QString buildUpload(const DBRows& logs, const DBRows& nodes);

private:
    int sort_ = 0;
};
