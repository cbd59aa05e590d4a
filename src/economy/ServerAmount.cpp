/*
 * Turns one field of a JSON record into an amount, or into no value plus a trace line giving the
 * reason. read does the checks on type, finiteness and sign; whole builds on it and adds the
 * whole-number test and the upper limit. Both report through refuse, which looks the field up
 * again to show what was received.
 */
#include "economy/ServerAmount.h"

#include "platform/Trace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

namespace {

void refuse(const QJsonObject& record, const QString& field, const QString& source, const QString& why) {
    const QJsonValue v = record.value(field);
    QString shown;
    if (v.isString())
        shown = v.toString();
    else if (v.isDouble())
        shown = QString::number(v.toDouble());
    else if (v.isBool())
        shown = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (v.isArray())
        shown = QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    else if (v.isObject())
        shown = QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    else
        shown = v.isNull() ? QStringLiteral("null") : QString();
    // The value is cut to 64 characters, so a large array or object cannot flood the trace. A
    // missing field shows as empty, an explicit null as "null".
    platform::trace(QStringLiteral("log"), QStringLiteral("amount refused"),
                    {{"source", source}, {"field", field}, {"value", shown.left(64)}, {"reason", why}});
}

} // namespace

std::optional<double> ServerAmount::read(const QJsonObject& record, const QString& field,
                                         const QString& source) {
    const QJsonValue v = record.value(field);
    double number = 0;
    if (v.isDouble()) {
        number = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        // Surrounding blanks are allowed, so " 12 " reads as 12; an empty text fails the
        // conversion and is refused.
        number = v.toString().trimmed().toDouble(&ok);
        if (!ok) {
            refuse(record, field, source, QStringLiteral("not a number"));
            return std::nullopt;
        }
    } else {
        refuse(record, field, source,
               v.isUndefined() ? QStringLiteral("missing") : QStringLiteral("not a number"));
        return std::nullopt;
    }
    // Qt converts the texts "inf" and "nan" successfully, so ok alone does not rule them out. NaN
    // would also slip through the sign test below, since NaN < 0 is false.
    if (!std::isfinite(number)) {
        refuse(record, field, source, QStringLiteral("not finite"));
        return std::nullopt;
    }
    if (number < 0) {
        refuse(record, field, source, QStringLiteral("negative"));
        return std::nullopt;
    }
    return number;
}

std::optional<qint64> ServerAmount::whole(const QJsonObject& record, const QString& field,
                                          const QString& source, qint64 max) {
    const std::optional<double> number = read(record, field, source);
    // read has already traced its reason, so nothing more is logged here.
    if (!number) return std::nullopt;
    // 3.0 passes, 3.5 is refused rather than rounded.
    if (*number != std::floor(*number)) {
        refuse(record, field, source, QStringLiteral("not a whole number"));
        return std::nullopt;
    }
    // The limit itself is allowed: with a max of 100, 100 passes and 101 is refused.
    if (*number > double(max)) {
        refuse(record, field, source, QStringLiteral("above %1").arg(max));
        return std::nullopt;
    }
    return qint64(*number);
}
