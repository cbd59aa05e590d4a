/*
 * Turns a moment into local clock text; an invalid date is passed on as -1, so both overloads
 * share one path.
 */
#include "core/DateUtil.h"

#include "platform/time/Clock.h"

QString DateUtil::getTime(qint64 timeStamp) const {
    if (timeStamp < 0) timeStamp = timekeeping::Clock::instance().now();
    return QDateTime::fromMSecsSinceEpoch(timeStamp).toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString DateUtil::getTime(const QDateTime& date) const {
    return getTime(date.isValid() ? date.toMSecsSinceEpoch() : -1);
}
