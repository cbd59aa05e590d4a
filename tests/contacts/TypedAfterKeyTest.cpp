// What a pad's key does to the typed text, for every page with a pad: digits join up to the
// limit, delete takes the last one, and nothing else changes the text.
#include "contacts/CallSupport.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* typed;
    const char* type;
    const char* value;
    int maxLength;
    const char* expected;
};

TEST(TypedAfterKeyTest, EachKeyChangesTheTypedTextByItsRule) {
    const KeyCase cases[] = {
        {"", "input", "7", 0, "7"},
        {"12", "input", "0", 0, "120"},
        {"1234", "input", "5", 0, "12345"}, // no limit
        {"123", "input", "4", 4, "1234"},   // the last place of the limit
        {"1234", "input", "5", 4, "1234"},  // full
        {"12", "input", "a", 0, "12"},      // no digit
        {"12", "input", "34", 0, "12"},     // more than one key
        {"12", "input", "", 0, "12"},
        {"123", "x", "", 0, "12"},
        {"1", "x", "", 0, ""},
        {"", "x", "", 0, ""}, // nothing to take away
        {"12", "confirm", "", 0, "12"},
        {"12", "star", "", 0, "12"},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(callsupport::typedAfterKey(QString::fromLatin1(c.typed), QString::fromLatin1(c.type),
                                             QString::fromLatin1(c.value), c.maxLength)
                      .toStdString(),
                  c.expected)
            << c.typed << " + " << c.type << " " << c.value << " (limit " << c.maxLength << ")";
}

} // namespace
