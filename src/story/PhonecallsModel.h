#pragma once
// The record of the current phone call: rows of `phonecalls` (filename, text_id, has_clicked)
// in table order. The restart empties the table and the partial reset thins it.
#include "data/TableModel.h"

#include <QJsonObject>
#include <functional>

class PhonecallsModel : public TableModel {
public:
    PhonecallsModel() : TableModel(QStringLiteral("SELECT * FROM phonecalls ORDER BY id")) {}

    // The first row, or null.
    const DBRow* getCurrentPhonecall() const { return rows_.isEmpty() ? nullptr : &rows_.first(); }
    // One transaction replaces every row by one of the call node's payload `filename` and
    // `text_id` (has_clicked 0); then the rows are read again and cb(ok) is called once.
    void setCurrentPhonecall(const QJsonObject& nodePayload, std::function<void(bool ok)> cb = {});
    // With a current call: its has_clicked becomes 1, in memory and in every row.
    void setClicked();
};
