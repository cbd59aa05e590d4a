// The checked conversion of numeric settings: what each kind of setting accepts, at and just past
// its bounds, and every way a value can fail to be a number it may hold.
#include "data/SettingBounds.h"

#include <QVariantList>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

struct Case {
    const char* key;
    QVariant value;
    qint64 scale;
    std::optional<qint64> expected;
    const char* why; // the start of the refusal's reason; empty for a value taken
};

TEST(SettingBounds, EachSettingTakesTheWholeNumbersItsRangeAllowsAndRefusesTheRest) {
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        // Currency: 0 to its bound, as number or numeric text.
        {"currency", 0, 1, 0, ""},
        {"currency", QVariant(qint64(SettingBounds::CURRENCY_MAX)), 1, SettingBounds::CURRENCY_MAX, ""},
        {"currency", QVariant(qint64(SettingBounds::CURRENCY_MAX + 1)), 1, std::nullopt, "out of range"},
        {"premium_currency_start", -1, 1, std::nullopt, "out of range"},
        {"premium_currency_start", 1e19, 1, std::nullopt, "out of range"},
        {"premium_currency_start", 300.0, 1, 300, ""},
        {"premium_currency_start", " 300 ", 1, 300, ""},
        {"premium_currency_start", 2.5, 1, std::nullopt, "not a whole number"},
        // Lives.
        {"lifes_start", 7, 1, 7, ""},
        {"lifes_start", 1e308, 1, std::nullopt, "out of range"},
        {"lifes_max", QVariant(qint64(SettingBounds::LIFES_MAX + 1)), 1, std::nullopt, "out of range"},
        // Flags: true and false are 1 and 0.
        {"ask_idfa", true, 1, 1, ""},
        {"ask_idfa", 2, 1, std::nullopt, "out of range"},
        // Periods are positive; a wait may be 0; interstitials switch off at 0 or less.
        {"timeout_settings", -600, 1, std::nullopt, "out of range"},
        {"timeout_settings", 0, 1, std::nullopt, "out of range"},
        {"timeout_settings", 600, 1, 600, ""},
        {"interstitial_timeout", -1, 1, -1, ""},
        // Seconds to milliseconds; the scaled value is what must fit.
        {"ads_time_between", 30, 1000, 30000, ""},
        {"ads_time_between", 1.5, 1000, 1500, ""},
        {"ads_time_between", 0, 1000, 0, ""},
        {"ads_time_between", QVariant(qint64(SettingBounds::SECONDS_MAX + 1)), 1000, std::nullopt,
         "out of range"},
        {"ads_time_between", QVariant(std::numeric_limits<qint64>::max()), 1000, std::nullopt,
         "out of range"},
        {"ads_time_between", "1234567890123456789012345678901234567890", 1000, std::nullopt, "out of range"},
        // The test group may be negative; anything outside the column's 64-bit range is not.
        {"abtest_id", -1, 1, -1, ""},
        {"abtest_id", "9223372036854775807", 1, std::numeric_limits<qint64>::max(), ""},
        {"abtest_id", 9223372036854775808.0, 1, std::nullopt, "out of range"},
        {"abtest_id", QVariant(quint64(9223372036854775808ULL)), 1, std::nullopt, "out of range"},
        // Not numbers at all.
        {"abtest_id", "abc", 1, std::nullopt, "not a number"},
        {"abtest_id", "", 1, std::nullopt, "not a number"},
        {"abtest_id", QVariantList{1}, 1, std::nullopt, "not a number"},
        {"abtest_id", inf, 1, std::nullopt, "not finite"},
        {"abtest_id", std::nan(""), 1, std::nullopt, "not finite"},
        {"abtest_id", "inf", 1, std::nullopt, "not finite"},
        // Texts are no numeric settings.
        {"adunit_ios", 5, 1, std::nullopt, "not a numeric setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.toString().toStdString());
        QString why;
        EXPECT_EQ(SettingBounds::convert(c.key, c.value, c.scale, &why), c.expected);
        EXPECT_EQ(why.left(int(qstrlen(c.why))).toStdString(), c.why) << why.toStdString();
    }
    EXPECT_FALSE(SettingBounds::isNumeric("testerlink_url"));
    EXPECT_TRUE(SettingBounds::isNumeric("timeout_lifecd"));
}

// A field of a server answer (the lives that came back, an offer's price) is read the same way,
// in the range its caller gives; a field the answer lacks is refused as missing.
TEST(SettingBounds, AnAnswersAmountIsReadInTheRangeItsCallerGives) {
    const SettingBounds::Range lifes{0, SettingBounds::LIFES_MAX};
    struct AmountCase {
        const char* name;
        QVariant value;
        SettingBounds::Range range;
        qint64 scale;
        std::optional<qint64> expected;
        const char* why;
    };
    const AmountCase cases[] = {
        {"a count", 3, lifes, 1, 3, ""},
        {"a numeric text", "2", lifes, 1, 2, ""},
        {"at the bound", QVariant(qint64(SettingBounds::LIFES_MAX)), lifes, 1, SettingBounds::LIFES_MAX, ""},
        {"past the bound", QVariant(qint64(SettingBounds::LIFES_MAX + 1)), lifes, 1, std::nullopt,
         "out of range"},
        {"negative", -2, lifes, 1, std::nullopt, "out of range"},
        {"a part of one", 1.5, lifes, 1, std::nullopt, "not a whole number"},
        {"a word", "viele", lifes, 1, std::nullopt, "not a number"},
        {"missing", QVariant(), lifes, 1, std::nullopt, "missing"},
        {"null", QVariant::fromValue(nullptr), lifes, 1, std::nullopt, "not a number"},
        {"seconds as milliseconds", 600.5, SettingBounds::WAIT_MS, 1000, 600500, ""},
        {"a wait past a year", QVariant(qint64(SettingBounds::SECONDS_MAX + 1)), SettingBounds::WAIT_MS, 1000,
         std::nullopt, "out of range"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_EQ(SettingBounds::convert(c.value, c.range, c.scale, &why), c.expected);
        EXPECT_EQ(why.left(int(qstrlen(c.why))).toStdString(), c.why) << why.toStdString();
    }
}

} // namespace
