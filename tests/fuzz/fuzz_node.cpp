// A node payload as the content or a package gives it: a row of any payload text becomes a node
// or is refused, every reading rule of the story engine answers on each of its values, and the
// payload written back reads as the same record.
#include "FuzzHarness.h"

#include "data/DBRow.h"
#include "story/NodesModel.h"
#include "story/PayloadValues.h"

#include <QJsonArray>
#include <cstddef>
#include <cstdint>

namespace {

void readAll(const QJsonValue& value, int depth) {
    story::textOf(value);
    story::numberOf(value);
    story::isSet(value);
    if (value.isString()) {
        story::integerValue(value.toString());
        story::leadingInteger(value.toString());
    }
    if (depth > 4) return;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        story::childIds(object);
        for (auto it = object.begin(); it != object.end(); ++it)
            readAll(it.value(), depth + 1);
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            readAll(item, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const QString payload = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const DBRow row(QVariantMap{{"id", 7},
                                {"type", "text"},
                                {"type_default", "text"},
                                {"status", "open"},
                                {"chapter_id", 1},
                                {"chat_type_id", 2},
                                {"sort", 1},
                                {"date_start", "-1"},
                                {"clicks", 0},
                                {"payload", payload}});
    const std::optional<Node> node = NodesModel::nodeFromRow(row);
    if (!node) return 0;
    readAll(node->nodePayload, 0);
    // What a save writes back must read as the same payload.
    const QJsonDocument again = QJsonDocument::fromJson(node->payloadJson().toUtf8());
    if (!again.isObject() || again.object() != node->nodePayload)
        fuzz::fail("a payload changed on its way back");
    return 0;
}
