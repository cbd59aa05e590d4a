#pragma once
// The one checked conversion of the numbers the game takes from outside: the numeric settings of
// the server's settings answer, a restored savegame, the patch files and content updates, and
// the amounts in the server's other answers that change what the player holds or pays (the lives
// regenerated, the seconds to the next life, an offer's price and quantity). A value that is not
// a number, not finite, not whole or outside the range it may hold is refused; the caller then
// keeps what is stored and changes nothing. Texts (advert units, the tester link) are not
// numeric settings and pass as they are.
#include <QString>
#include <QVariant>
#include <optional>

class SettingBounds {
public:
    // Amounts of the in-game currency: the purse, the start amount, prices.
    static constexpr qint64 CURRENCY_MAX = 1'000'000'000;
    // Lives: held, the maximum, the start number, the rewards.
    static constexpr qint64 LIFES_MAX = 1'000;
    // Counts the server sets: turns per purchase or advert, videos a day.
    static constexpr qint64 COUNT_MAX = 1'000'000;
    // Periods and waits, in seconds: one year at most.
    static constexpr qint64 SECONDS_MAX = 365LL * 24 * 3600;

    struct Range {
        qint64 min;
        qint64 max;
    };
    // A wait read in milliseconds (scale 1000 for the server's seconds).
    static constexpr Range WAIT_MS{0, SECONDS_MAX * 1000};
    // The range of a numeric setting (a column of the settings row, or a start value of the
    // server's answer); none for a key that is not numeric.
    static std::optional<Range> rangeOf(const QString& key);
    static bool isNumeric(const QString& key) { return rangeOf(key).has_value(); }

    // value times scale as a whole number inside key's range, or none with *why saying what is
    // wrong. Numbers, numeric texts and flags (true is 1) are read; anything else is not a number.
    static std::optional<qint64> convert(const QString& key, const QVariant& value, qint64 scale = 1,
                                         QString* why = nullptr);
    // The same, and a refusal goes into the log with its key, the value and source (where the
    // value came from).
    static std::optional<qint64> checked(const QString& key, const QVariant& value, const QString& source,
                                         qint64 scale = 1);

    // Numbers with a fraction that views take from outside as sizes and weights (a theme's
    // font size and leading in design pixels, its bubble alpha), with bounds that fit a screen.
    struct RealRange {
        double min;
        double max;
    };
    static std::optional<RealRange> realRangeOf(const QString& key);
    // value as a finite number inside key's bounds, or none with *why saying what is wrong.
    static std::optional<double> convertReal(const QString& key, const QVariant& value,
                                             QString* why = nullptr);
    // A field of a record in a server answer, in the range its caller gives (it is no setting):
    // read and refused as above; a missing field is refused too. A refusal is logged as an
    // "amount" with the field's name, the value and source.
    static std::optional<qint64> convert(const QVariant& value, Range range, qint64 scale = 1,
                                         QString* why = nullptr);
    static std::optional<qint64> checkedAmount(const QString& field, const QVariant& value, Range range,
                                               const QString& source, qint64 scale = 1);
};
