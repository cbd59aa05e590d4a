#include "story/PayloadValues.h"

#include <QJsonArray>
#include <QVariant>
#include <cmath>
#include <limits>

namespace story {

QString textOf(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers as integers, as the content's authors wrote them ("2", not "2.0").
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        return QVariant(d).toString();
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

std::optional<double> numberOf(const QJsonValue& value) {
    if (value.isDouble()) return value.toDouble();
    if (!value.isString()) return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

qint64 integerValue(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return 0;
    bool ok = false;
    const double d = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return 0;
    constexpr double limit = 9.0e18;
    if (d >= limit) return std::numeric_limits<qint64>::max();
    if (d <= -limit) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(d));
}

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
        if (id && *id == std::trunc(*id) && std::fabs(*id) < 2147483647.0) ids.append(static_cast<int>(*id));
    }
    return ids;
}

} // namespace story
