#pragma once
// Formats the time of day that the chat shows with a message.
#include <QDateTime>
#include <QString>

class DateUtil {
public:
    // The local time of day of timeStamp (milliseconds since the epoch) as "HH:mm" on the
    // 24-hour clock, in every language; a negative timeStamp (none given) means now, from the
    // platform clock.
    QString getTime(qint64 timeStamp = -1) const;
    // The same for a date; an invalid date means now.
    QString getTime(const QDateTime& date) const;
};
