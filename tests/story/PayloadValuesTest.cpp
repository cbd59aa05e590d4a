// The one set of readers for payload and record values: what counts as set, and how texts and
// numbers read whichever form the content or the table gives them in.
#include "story/PayloadValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

struct RecordCase {
    const char* what;
    QVariant value;
    bool set;
    const char* text;
    // The fallback is -1 so that a stored zero can be told from a value that gives no number.
    int number; // wholeNumber with the fallback -1
};

// Record values and payload fields differ on blanks: here a single blank counts as set, while a
// payload field holding only blanks does not.
TEST(PayloadValuesTest, ARecordValueIsUnsetWhenNullEmptyOrTheTextNull) {
    const RecordCase cases[] = {
        {"invalid", QVariant(), false, "", -1},
        {"sql null", QVariant(QMetaType(QMetaType::QString)), false, "", -1},
        {"empty text", QVariant(QString()), false, "", -1},
        {"the text null", QVariant(QStringLiteral("null")), false, "", -1},
        {"a blank", QVariant(QStringLiteral(" ")), true, " ", -1},
        {"text", QVariant(QStringLiteral("pic_1")), true, "pic_1", -1},
        {"zero", QVariant(0), true, "0", 0},
        {"integer", QVariant(3), true, "3", 3},
        {"whole double", QVariant(3.0), true, "3", 3},
        {"text of a number with blanks", QVariant(QStringLiteral(" 12 ")), true, " 12 ", 12},
        {"fraction is cut toward zero", QVariant(QStringLiteral("2.7")), true, "2.7", 2},
        {"negative fraction", QVariant(-2.7), true, "-2.7", -2},
        {"number then text", QVariant(QStringLiteral("3a")), true, "3a", -1},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(story::isSetValue(c.value), c.set);
        EXPECT_EQ(story::recordText(c.value), QString::fromUtf8(c.text));
        // Both fractions tell cutting from rounding down: 2.7 gives 2 either way, but -2.7 gives
        // -2, where rounding down would give -3. Text must be a number as a whole, so "3a" yields
        // the fallback and not 3.
        EXPECT_EQ(story::wholeNumber(c.value, -1), c.number);
    }
    EXPECT_EQ(story::wholeNumber(QVariant()), 0); // the fallback defaults to 0
}

struct FieldCase {
    const char* key;
    const char* text;
    bool set;
    double number; // payloadNumber with the fallback -1
    // Read without a fallback argument, so a field that gives no number shows 0 here and -1 in
    // number; 0.5 also becomes 0, which means 0 alone does not prove that a field is missing.
    qint64 whole;
};

TEST(PayloadValuesTest, ANodeFieldReadsTheSameAsTextNumberAndSetWhicheverFormItComesIn) {
    Node node;
    node.nodePayload = QJsonDocument::fromJson(R"({"text":"pic_1", "empty":"", "nulltext":"null",
        "blank":"  ", "paddednull":" null ", "null":null, "zero":0, "two":2, "half":0.5,
        "numtext":" 12 ", "fraction":"2.7", "no":false, "list":[1], "record":{}})")
                           .object();
    // Being set promises neither text nor a number: the list and the record are set, yet read as
    // empty text and give the fallback. In the other direction, "nulltext" has readable text but
    // is not set.
    const FieldCase cases[] = {
        {"absent", "", false, -1, 0},
        {"null", "", false, -1, 0},
        {"empty", "", false, -1, 0},
        {"nulltext", "null", false, -1, 0}, // read as it stands, but not set
        {"blank", "  ", false, -1, 0},      // blanks alone are no value
        {"paddednull", " null ", false, -1, 0},
        {"text", "pic_1", true, -1, 0},
        {"zero", "0", true, 0, 0}, // a number is set, 0 too
        {"two", "2", true, 2, 2},
        {"half", "0.5", true, 0.5, 0},
        {"numtext", " 12 ", true, 12, 12},
        {"fraction", "2.7", true, 2.7, 2},
        {"no", "false", true, -1, 0},
        {"list", "", true, -1, 0},
        {"record", "", true, -1, 0},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(story::payloadText(node, c.key), QString::fromUtf8(c.text));
        // Keys are accepted as C strings and as QString; both forms must give the same answer for
        // every case.
        EXPECT_EQ(story::payloadText(node, QString::fromUtf8(c.key)), QString::fromUtf8(c.text));
        EXPECT_EQ(story::payloadSet(node, c.key), c.set);
        EXPECT_EQ(story::payloadSet(node, QString::fromUtf8(c.key)), c.set);
        EXPECT_DOUBLE_EQ(story::payloadNumber(node, c.key, -1), c.number);
        EXPECT_EQ(story::payloadInt(node, c.key), c.whole);
    }
}

} // namespace
