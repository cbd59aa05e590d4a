// What a status line says is read once and kept: every way of changing its payload is seen at
// the next read.
#include "story/StatusLineCache.h"

#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Malformed JSON gives a null document, whose object() is empty, so a typo in a literal shows up
// as empty answers and not as a parse error.
QJsonObject parsed(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

TEST(StatusLineCacheTest, KeptValuesFollowEveryChangeOfThePayload) {
    StatusLineCache said;
    QJsonObject payload;
    // This read comes first on purpose: the cache now holds an empty answer, which the filled
    // payload below must replace.
    EXPECT_EQ(said.member(payload), "") << "no payload";
    payload = parsed(R"({"chat_type_id":"5","status_type":"addgroupmember"})");
    EXPECT_EQ(said.member(payload), "5");
    EXPECT_EQ(said.statusType(payload), "addgroupmember");

    const struct {
        const char* what;
        std::function<void(QJsonObject&)> change;
        const char* member;
        const char* type;
    } cases[] = {
        {"insert", [](QJsonObject& p) { p.insert("status_type", "removegroupmember"); }, "5",
         "removegroupmember"},
        {"a written reference", [](QJsonObject& p) { p["chat_type_id"] = 6; }, "6", "removegroupmember"},
        {"remove", [](QJsonObject& p) { p.remove("status_type"); }, "6", ""},
        {"a new payload", [](QJsonObject& p) { p = parsed(R"({"chat_type_id":"7"})"); }, "7", ""},
        {"the same payload again", [](QJsonObject& p) { p = parsed(R"({"chat_type_id":"7"})"); }, "7", ""},
        {"emptied", [](QJsonObject& p) { p = QJsonObject(); }, "", ""},
    };
    // The cases build on one another, since one payload and one cache go through the list in
    // order. "remove" still expects "6", for example, because the case before it wrote the number
    // 6, which is read back as text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(payload);
        EXPECT_EQ(said.member(payload), QString::fromUtf8(c.member));
        EXPECT_EQ(said.statusType(payload), QString::fromUtf8(c.type));
    }
}

// One cache asked for two payloads in turn gives each its own answer.
TEST(StatusLineCacheTest, TwoPayloadsInTurnReadEachItsOwn) {
    StatusLineCache said;
    const QJsonObject first = parsed(R"({"chat_type_id":"1"})");
    // Qt shares the data of both objects until the insert detaches the second one.
    QJsonObject second = first;
    second.insert("chat_type_id", "2");
    // The second round returns to a payload after the other one was answered, so a value left from
    // the other would show here.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(said.member(first), "1");
        EXPECT_EQ(said.member(second), "2");
    }
}

} // namespace
