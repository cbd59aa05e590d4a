#pragma once
// Amounts in the game server's answers that change what the player holds or pays: the lives
// regenerated and the seconds to the next life, the prices and quantities of the price list.
// An amount is a number, or a numeric text, that is finite and not negative. Anything else is
// refused with a "log" line in the trace naming where it came from, and the caller then changes
// nothing.
#include <QJsonObject>
#include <QString>
#include <optional>

class ServerAmount {
public:
    // The field of record as an amount; none for a field that is missing, negative or not a number.
    static std::optional<double> read(const QJsonObject& record, const QString& field, const QString& source);
    // The same, and it must be a whole number no larger than max.
    static std::optional<qint64> whole(const QJsonObject& record, const QString& field, const QString& source,
                                       qint64 max);
};
