/*
 * Turns loosely typed values into bounded numbers, or refuses them with a reason. Whole numbers
 * run through one path: numberOf reads the value, convert scales it and then tests the range, and
 * checked and checkedAmount add a trace entry when convert refuses. Fractions share numberOf but
 * have their own table and no scaling. The only state is two constant tables, each built on first
 * use, so no call has to come before another.
 */
#include "data/SettingBounds.h"

#include "platform/Trace.h"

#include <QHash>
#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace {

using Range = SettingBounds::Range;

// These two stand for "no bound on this side": an interstitial_timeout of -5 passes, because its
// lower end is WHOLE_MIN.
constexpr qint64 WHOLE_MIN = std::numeric_limits<qint64>::min();
constexpr qint64 WHOLE_MAX = std::numeric_limits<qint64>::max();

// A key listed here counts as numeric. For one left out, convert by key refuses every value, and
// SettingsModel::saveSettings, which asks isNumeric, stores the answer's value through rowValue
// with no range test.
const QHash<QString, Range>& ranges() {
    static const Range currency{0, SettingBounds::CURRENCY_MAX};
    static const Range lifes{0, SettingBounds::LIFES_MAX};
    static const Range count{0, SettingBounds::COUNT_MAX};
    static const Range flag{0, 1};
    // A period of 0 would ask the server without pause.
    static const Range period{1, SettingBounds::SECONDS_MAX};
    static const QHash<QString, Range> table = {
        {"currency", currency},
        {"premium_currency_init", currency},
        {"premium_currency_start", currency},
        {"turns_buy_price", currency},
        {"ad_duze", currency},
        {"lifes", lifes},
        {"lifes_max", lifes},
        {"lifes_start", lifes},
        {"share_heart_reward", lifes},
        {"share_heart_whatsapp_reward", lifes},
        {"turns_buy_amount", count},
        {"bonusturns_amount", count},
        {"turns_adview", count},
        {"turns_adview_limit", count},
        {"ad_duze_limit", count},
        {"ads_ironsource_active", flag},
        {"ad_double_rewards", flag},
        {"bonusturns_active", flag},
        {"ad_starunlock", flag},
        {"backgroundload", flag},
        {"bannerads_active", flag},
        {"ad_duze_noad", flag},
        {"ask_idfa", flag},
        {"minigames_harder", flag},
        {"win_doublerewards_new", flag},
        {"stats_backgroundloads", flag},
        {"timeout_settings", period},
        {"timeout_lifecd", period},
        // 0 or less switches the automatic interstitials off.
        {"interstitial_timeout", {WHOLE_MIN, SettingBounds::SECONDS_MAX}},
        // Kept in milliseconds (the server sends seconds); 0 is no cool-down after a lives advert.
        {"ads_time_between", SettingBounds::WAIT_MS},
        // A test group may be negative (-1: none); at 0 or below the preload limit counts no file.
        {"abtest_id", {WHOLE_MIN, WHOLE_MAX}},
        {"bgloadsortpreload", {WHOLE_MIN, WHOLE_MAX}},
        {"appupdate_id", {0, WHOLE_MAX}},
    };
    return table;
}

// whole tells which of the other two fields counts. Integers stay out of the double because a
// double is exact only up to 2^53: 9007199254740993 would lose its last digit.
struct Number {
    bool whole = false;
    qint64 integer = 0;
    double real = 0;
};

std::optional<Number> numberOf(const QVariant& value, QString* why) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Number{true, value.toBool() ? 1 : 0, 0};
    case QMetaType::Int:
    case QMetaType::LongLong:
        return Number{true, value.toLongLong(), 0};
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Past the signed maximum the conversion would wrap to a negative number. The break leads
        // to the "out of range" refusal after the switch, which no other case reaches.
        if (value.toULongLong() > quint64(WHOLE_MAX)) break;
        return Number{true, value.toLongLong(), 0};
    case QMetaType::Double:
    case QMetaType::Float:
        return Number{false, 0, value.toDouble()};
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // Tried as an integer first so that long digit strings stay exact. "1e3" fails here and is
        // read below as the double 1000, which convert still accepts as whole.
        const qint64 integer = text.toLongLong(&ok);
        if (ok) return Number{true, integer, 0};
        const double real = text.toDouble(&ok);
        if (ok) return Number{false, 0, real};
        if (why) *why = QStringLiteral("not a number");
        return std::nullopt;
    }
    default:
        if (why) *why = QStringLiteral("not a number");
        return std::nullopt;
    }
    if (why) *why = QStringLiteral("out of range");
    return std::nullopt;
}

// The value as the log shows it: short, and a type's name where it has no text.
QString shown(const QVariant& value) {
    if (!value.isValid()) return QString();
    // Lists and maps are written as compact JSON, since they have no plain text form.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QVariantMap)
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact)).left(64);
    const QString text =
        value.canConvert<QString>() ? value.toString() : QString::fromLatin1(value.typeName());
    return text.left(64);
}

} // namespace

std::optional<SettingBounds::Range> SettingBounds::rangeOf(const QString& key) {
    const auto it = ranges().constFind(key);
    if (it == ranges().constEnd()) return std::nullopt;
    return *it;
}

std::optional<qint64> SettingBounds::convert(const QString& key, const QVariant& value, qint64 scale,
                                             QString* why) {
    const std::optional<Range> range = rangeOf(key);
    if (!range) {
        if (why) *why = QStringLiteral("not a numeric setting");
        return std::nullopt;
    }
    return convert(value, *range, scale, why);
}

std::optional<qint64> SettingBounds::convert(const QVariant& value, Range range, qint64 scale, QString* why) {
    // Only a QVariant without a type is "missing". One that carries a JSON null is valid and is
    // refused by numberOf as "not a number".
    if (!value.isValid()) {
        if (why) *why = QStringLiteral("missing");
        return std::nullopt;
    }
    const std::optional<Number> number = numberOf(value, why);
    if (!number) return std::nullopt;
    qint64 result = 0;
    if (number->whole) {
        // An overflowing signed product is undefined behaviour, so it is caught here, before the
        // range test could see a wrapped result.
        if (__builtin_mul_overflow(number->integer, scale, &result)) {
            if (why) *why = QStringLiteral("out of range");
            return std::nullopt;
        }
    } else {
        if (!std::isfinite(number->real)) {
            if (why) *why = QStringLiteral("not finite");
            return std::nullopt;
        }
        // Scaling comes before the test for wholeness: 0.5 with scale 1000 becomes 500 and passes,
        // while 0.5 with scale 1 is refused.
        const double real = number->real * double(scale);
        // An infinity made by the scaling, as from 1e308 times 1000, equals its own floor and
        // passes this test, which is why finiteness is tested again below.
        if (real != std::floor(real)) {
            if (why) *why = QStringLiteral("not a whole number");
            return std::nullopt;
        }
        // Compared as doubles first: outside [-2^63, 2^63) the cast itself would overflow.
        if (!std::isfinite(real) || real < -9223372036854775808.0 || real >= 9223372036854775808.0) {
            if (why) *why = QStringLiteral("out of range");
            return std::nullopt;
        }
        result = static_cast<qint64>(real);
    }
    // Both ends are allowed, and the range applies to the scaled result. For ads_time_between with
    // scale 1000, 31536000 seconds gives exactly the maximum of 31536000000 and passes; one second
    // more is refused.
    if (result < range.min || result > range.max) {
        if (why) *why = QStringLiteral("out of range %1 to %2").arg(range.min).arg(range.max);
        return std::nullopt;
    }
    return result;
}

std::optional<qint64> SettingBounds::checked(const QString& key, const QVariant& value, const QString& source,
                                             qint64 scale) {
    QString why;
    const std::optional<qint64> result = convert(key, value, scale, &why);
    // convert fills why on each path that returns none, so the message below has its reason.
    if (!result)
        platform::trace(QStringLiteral("error"), QStringLiteral("setting"),
                        {{"key", key},
                         {"value", shown(value)},
                         {"message", QStringLiteral("%1 refused: %2; the stored value stays").arg(key, why)},
                         {"source", source}});
    return result;
}

// The range comes from the caller, so field is not looked up in a table and serves only to name
// the value in the trace.
std::optional<qint64> SettingBounds::checkedAmount(const QString& field, const QVariant& value, Range range,
                                                   const QString& source, qint64 scale) {
    QString why;
    const std::optional<qint64> result = convert(value, range, scale, &why);
    if (!result)
        platform::trace(QStringLiteral("error"), QStringLiteral("amount"),
                        {{"field", field},
                         {"value", shown(value)},
                         {"message", QStringLiteral("%1 refused: %2; nothing changes").arg(field, why)},
                         {"source", source}});
    return result;
}

std::optional<SettingBounds::RealRange> SettingBounds::realRangeOf(const QString& key) {
    // The design is 640 pixels wide: a text larger than a third of it, or lines further apart,
    // is no theme's intent.
    static const QHash<QString, RealRange> table = {
        {"Chat.ChatMessageFontSize", {1, 200}},
        {"Chat.ChatMessageLeading", {0, 200}},
        {"Chat.BubbleAlpha", {0, 1}},
    };
    const auto it = table.constFind(key);
    if (it == table.constEnd()) return std::nullopt;
    return *it;
}

// An invalid value is not singled out as "missing" here; numberOf refuses it as "not a number".
std::optional<double> SettingBounds::convertReal(const QString& key, const QVariant& value, QString* why) {
    const std::optional<RealRange> range = realRangeOf(key);
    if (!range) {
        if (why) *why = QStringLiteral("not a bounded number");
        return std::nullopt;
    }
    const std::optional<Number> number = numberOf(value, why);
    if (!number) return std::nullopt;
    const double real = number->whole ? double(number->integer) : number->real;
    // Must come before the range test: NaN compares false with both bounds and would pass it.
    if (!std::isfinite(real)) {
        if (why) *why = QStringLiteral("not finite");
        return std::nullopt;
    }
    if (real < range->min || real > range->max) {
        if (why) *why = QStringLiteral("out of range %1 to %2").arg(range->min).arg(range->max);
        return std::nullopt;
    }
    return real;
}
