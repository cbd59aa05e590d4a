#pragma once
// How the chat page reads the payload of the node it shows: a value the content gives as a number
// in one node and as a text in the next reads the same.
#include "story/Node.h"
#include "story/PayloadValues.h"

#include <QJsonValue>
#include <QString>

namespace chatpayload {

// A text as it stands, a number as its text (the story engine's reading); "" when absent.
inline QString text(const Node& node, const QString& key) {
    return story::textOf(node.nodePayload.value(key));
}

// Present, not null, not empty and not the text "null".
inline bool isSet(const Node& node, const QString& key) {
    const QJsonValue value = node.nodePayload.value(key);
    if (value.isUndefined() || value.isNull()) return false;
    if (value.isString()) return !value.toString().isEmpty() && value.toString() != QLatin1String("null");
    return true;
}

// A number, or the text of one; 0 for anything else.
inline double number(const Node& node, const QString& key) {
    return story::numberOf(node.nodePayload.value(key)).value_or(0);
}

} // namespace chatpayload
