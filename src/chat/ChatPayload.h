#pragma once
// The chat page's short names for the story's payload readers: a value the content gives as a
// number in one node and as a text in the next reads the same.
#include "story/Node.h"
#include "story/PayloadValues.h"

#include <QString>

namespace chatpayload {

// A text as it stands, a number as its text; "" when absent or null.
inline QString text(const Node& node, const QString& key) {
    return story::payloadText(node, key);
}

// Present, not null and, for a text, neither empty nor "null".
inline bool isSet(const Node& node, const QString& key) {
    return story::payloadSet(node, key);
}

// A number, or the text of one; 0 for anything else.
inline double number(const Node& node, const QString& key) {
    return story::payloadNumber(node, key);
}

} // namespace chatpayload
