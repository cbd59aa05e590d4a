#pragma once
// How the story engine reads the values of node payloads and story variables. The content gives
// the same value as a number in one node and as the text of a number ("0.01", "2") in the next,
// so every test goes through these instead of a JSON type check.
#include "story/Node.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <optional>

namespace story {

// The value as text: a text as it stands, a number in its shortest form ("2", "0.5"), true and
// false as words; "" for an absent or null value.
QString textOf(const QJsonValue& value);
inline QString textOf(const QJsonObject& payload, QLatin1StringView key) {
    return textOf(payload.value(key));
}

// A number, or the text of one (surrounding blanks allowed); nullopt for anything else.
std::optional<double> numberOf(const QJsonValue& value);
inline double numberOr(const QJsonObject& payload, QLatin1StringView key, double fallback = 0) {
    return numberOf(payload.value(key)).value_or(fallback);
}

// The whole text read as a decimal number with its fraction cut toward zero; 0 for an empty
// text or one that is no number.
qint64 integerValue(const QString& text);

// The integer at the start of the text (blanks, a sign, digits; what follows is ignored);
// nullopt when no digit stands there.
std::optional<qint64> leadingInteger(const QString& text);

// Absent, null, an empty text and the number 0 count as not set.
bool isSet(const QJsonValue& value);

// The ids of a payload's "children" (numbers or texts of numbers); others are left out.
QList<int> childIds(const QJsonObject& payload);

// --- the fields of a node's payload ---
// A field as text (textOf): "" when absent or null.
QString payloadText(const Node& node, const QString& key);
QString payloadText(const Node& node, const char* key);
// Whether the field is there: not absent, not null, and, for a text, neither "" nor "null"
// (blanks around it aside). Numbers (0 too), true and false, lists and records count as set.
bool payloadSet(const Node& node, const QString& key);
bool payloadSet(const Node& node, const char* key);
// A number, or the text of one (numberOf); fallback for anything else.
double payloadNumber(const Node& node, const QString& key, double fallback = 0);
// The field read as a whole number (integerValue of its text): 0 when it is none.
qint64 payloadInt(const Node& node, const QString& key);

// --- the same fields of a node that may be missing (an entry not given one): nothing is set ---
QString payloadText(const Node* node, const QString& key);
QString payloadText(const Node* node, const char* key);
bool payloadSet(const Node* node, const char* key);
qint64 payloadInt(const Node* node, const char* key);
// The field as text when it is set (payloadSet), else "": a "null" reads as nothing.
QString payloadTextIfSet(const Node& node, const char* key);

// --- values read from a table row or a record (QVariant) ---
// There NULL, an empty text and the text "null" all mean "not set".
bool isSetValue(const QVariant& value);
// The value as text; "" when it is not set.
QString recordText(const QVariant& value);
// A whole number ("3", 3, 3.0, " 3 "; "2.7" gives 2); fallback when the value is none.
int wholeNumber(const QVariant& value, int fallback = 0);

} // namespace story
