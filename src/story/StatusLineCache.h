#pragma once
// What a group's status line says (the member it names and what happens to it), read from its
// payload once: the members are asked again and again, each time over every status line. The
// kept values hold a share of the payload they were read from, so any change to that payload
// gives it data of its own; the next read sees that and reads the values anew.
#include <QJsonObject>
#include <QString>

class StatusLineCache {
public:
    // story::textOf the fields "chat_type_id" and "status_type" of payload.
    const QString& member(const QJsonObject& payload) const;
    const QString& statusType(const QJsonObject& payload) const;

private:
    mutable QJsonObject source_;
    mutable bool known_ = false;
    mutable QString member_, statusType_;
};
