/*
 * Turns the loosely typed values of payloads and table rows into texts, numbers and yes/no
 * answers, so that 2 and "2" read alike. The payload helpers look up a field and pass it to
 * textOf, numberOf, integerValue or isSetField; the Node pointer forms add just a null check
 * before calling the reference forms. numberOf and integerValue try the cheap plainDecimal first
 * and turn to Qt's parser when it declines. No state is kept, and unreadable input gives an empty
 * text, nullopt, 0 or the caller's fallback instead of an error.
 */
#include "story/PayloadValues.h"

#include <QJsonArray>
#include <QVariant>
#include <cmath>
#include <limits>

namespace story {

// Lists and records fall to the default and give "" just as null does, so the text alone can't
// tell them from an absent field.
QString textOf(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers as integers, as the content's authors wrote them ("2", not "2.0").
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        // Reached by fractions and by whole numbers of 9.0e15 and more.
        return QVariant(d).toString();
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

namespace {

// The content's numbers are short plain decimals ("2", "0.01", "-30"): read those directly. With
// at most 15 digits the digits and the power of ten are exact doubles, so the one division
// rounds as the full parser would. Anything else goes to the full parser.
std::optional<double> plainDecimal(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    qint64 mantissa = 0;
    int digits = 0, fraction = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            // Leading zeros count as digits too. The limit also keeps fraction at 15 or less, so
            // powers[fraction] stays inside its table.
            if (++digits > 15) return std::nullopt;
            mantissa = mantissa * 10 + (c - u'0');
            if (point) ++fraction;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Turns away "", "-" and "."; "5." and ".5" pass, each having a digit.
    if (digits == 0) return std::nullopt;
    static constexpr double powers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // "-0.25" arrives as mantissa 25 with fraction 2: 25 / 100 = 0.25, and the sign is put on
    // last.
    const double v = double(mantissa) / powers[fraction];
    return negative ? -v : v;
}

} // namespace

std::optional<double> numberOf(const QJsonValue& value) {
    if (value.isDouble()) return value.toDouble();
    if (!value.isString()) return std::nullopt;
    const QString raw = value.toString();
    // Texts such as " 2 " or "1e3" are declined here and read below.
    if (const std::optional<double> plain = plainDecimal(raw)) return plain;
    const QString text = raw.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

qint64 integerValue(const QString& text) {
    if (const std::optional<double> plain = plainDecimal(text))
        return static_cast<qint64>(std::trunc(*plain));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return 0;
    bool ok = false;
    const double d = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return 0;
    // Casting a double outside the range of qint64 is undefined, so values from 9.0e18 on are
    // clamped before the cast; the type itself ends near 9.22e18.
    constexpr double limit = 9.0e18;
    if (d >= limit) return std::numeric_limits<qint64>::max();
    if (d <= -limit) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(d));
}

// " -12 x" gives -12. A sign with no digit after it gives nullopt, because i has not moved past
// digitsStart.
std::optional<qint64> leadingInteger(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    const qsizetype digitsStart = i;
    qint64 value = 0;
    while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        // Saturates instead of overflowing; no relationship value comes near it.
        if (value < std::numeric_limits<qint64>::max() / 10)
            value = value * 10 + (text.at(i).unicode() - '0');
        ++i;
    }
    if (i == digitsStart) return std::nullopt;
    return negative ? -value : value;
}

// Differs from isSetField below: here the number 0 is not set but the text "null" is. The text "0"
// counts as set in both.
bool isSet(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull()) return false;
    if (value.isString()) return !value.toString().isEmpty();
    if (value.isDouble()) return value.toDouble() != 0;
    return true;
}

QList<int> childIds(const QJsonObject& payload) {
    QList<int> ids;
    const QJsonValue children = payload.value(QLatin1StringView("children"));
    if (!children.isArray()) return ids;
    const QJsonArray array = children.toArray();
    ids.reserve(array.size());
    for (const QJsonValue& v : array) {
        const std::optional<double> id = numberOf(v);
        // [3, "4", 2.5, "x"] gives 3 and 4. Order and duplicates are kept, and the bound keeps the
        // cast within int.
        if (id && *id == std::trunc(*id) && std::fabs(*id) < 2147483647.0) ids.append(static_cast<int>(*id));
    }
    return ids;
}

QString payloadText(const Node& node, const QString& key) {
    return textOf(node.nodePayload.value(key));
}

QString payloadText(const Node& node, const char* key) {
    return textOf(node.nodePayload.value(QLatin1StringView(key)));
}

namespace {
bool isSetField(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull()) return false;
    if (!value.isString()) return true;
    const QString text = value.toString().trimmed();
    return !text.isEmpty() && text != QLatin1String("null");
}
} // namespace

bool payloadSet(const Node& node, const QString& key) {
    return isSetField(node.nodePayload.value(key));
}

bool payloadSet(const Node& node, const char* key) {
    return isSetField(node.nodePayload.value(QLatin1StringView(key)));
}

double payloadNumber(const Node& node, const QString& key, double fallback) {
    return numberOf(node.nodePayload.value(key)).value_or(fallback);
}

// Goes by way of the text, so 2.7 and "2.7" both give 2, and true, read as "true", gives 0.
qint64 payloadInt(const Node& node, const QString& key) {
    return integerValue(payloadText(node, key));
}

QString payloadText(const Node* node, const QString& key) {
    return node ? payloadText(*node, key) : QString();
}

QString payloadText(const Node* node, const char* key) {
    return node ? payloadText(*node, key) : QString();
}

bool payloadSet(const Node* node, const char* key) {
    return node && payloadSet(*node, key);
}

qint64 payloadInt(const Node* node, const char* key) {
    return node ? payloadInt(*node, QString::fromLatin1(key)) : 0;
}

// Blanks are trimmed for the test alone; the text comes back with them.
QString payloadTextIfSet(const Node& node, const char* key) {
    return payloadSet(node, key) ? payloadText(node, key) : QString();
}

// Does not trim, unlike isSetField: " null " counts as set here.
bool isSetValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return false;
    const QString text = value.toString();
    return !text.isEmpty() && text != QLatin1String("null");
}

QString recordText(const QVariant& value) {
    return isSetValue(value) ? value.toString() : QString();
}

// "-2.7" fails toInt, is then read as a double and cut to -2. An invalid value becomes "" and
// fails both reads, which gives the fallback.
int wholeNumber(const QVariant& value, int fallback) {
    const QString text = value.toString().trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok) return n;
    const double d = text.toDouble(&ok);
    return ok ? int(d) : fallback;
}

} // namespace story
