#pragma once
// The few values of a node's payload that play reads again and again (its children at every
// step, a group's status lines whenever the members are asked), read once and kept with the
// node. The kept values hold a share of the payload they were read from, so any change to the
// node's payload gives it data of its own: the next read sees that and reads the values anew.
#include <QJsonObject>
#include <QList>
#include <QString>

class PayloadCache {
public:
    // story::childIds of payload.
    const QList<int>& children(const QJsonObject& payload) const;
    // story::textOf the fields "chat_type_id" and "status_type" (a status line's member and
    // what happens to it).
    const QString& statusMember(const QJsonObject& payload) const;
    const QString& statusType(const QJsonObject& payload) const;

private:
    enum Part : unsigned char { CHILDREN = 1, STATUS_LINE = 2 };
    // Whether part was read from this very payload; if not, starts over from it.
    bool known(const QJsonObject& payload, Part part) const;

    mutable QJsonObject source_;
    mutable unsigned char known_ = 0;
    mutable QList<int> children_;
    mutable QString statusMember_, statusType_;
};
