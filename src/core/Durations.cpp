/*
 * Formats seconds as padded minutes and seconds; input that is not finite and positive leaves the
 * total at 0, and 125.9 cut gives 02:05.
 */
#include "core/Durations.h"

#include <cmath>

namespace durations {

QString minutesSeconds(double seconds, WholeSeconds whole) {
    qint64 total = 0;
    if (std::isfinite(seconds) && seconds > 0)
        total = whole == WholeSeconds::Rounded ? qint64(std::llround(seconds)) : qint64(std::floor(seconds));
    return QStringLiteral("%1:%2")
        .arg(total / 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

} // namespace durations
