#pragma once
// Small readers shared by the contacts models and views: story payload fields that may come as
// JSON or as a record, and the rule that NULL, "" and "null" all mean "not set".
#include "story/PayloadValues.h"

#include <QJsonObject>
#include <QVariant>
#include <QVariantMap>

namespace contactsrecords {

// A payload field for a bound statement: absent and null become a NULL value.
inline QVariant field(const QVariantMap& payload, const QString& key) {
    const QVariant v = payload.value(key);
    if (!v.isValid() || v.isNull()) return QVariant();
    return v;
}

inline bool isSet(const QVariant& v) {
    return story::isSetValue(v);
}

inline QString text(const QVariant& v) {
    return story::recordText(v);
}

// A whole number read from a column or payload value ("3", 3, 3.0); fallback when it is none.
inline int wholeNumber(const QVariant& v, int fallback = 0) {
    return story::wholeNumber(v, fallback);
}

} // namespace contactsrecords
