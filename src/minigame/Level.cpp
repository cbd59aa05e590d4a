/*
 * Builds a level record from a database row. Plain columns are copied straight over, while JSON
 * columns go from text to a QJsonValue, are flattened into a list of entries, and are checked
 * field by field before they join the record. A fault does not stop the load: the bad entry,
 * layout or column is left out or empty, in most cases with a line in the caller's error list, and
 * the rest of the row is still read.
 */
#include "minigame/Level.h"

#include "board/BlockKind.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Holds a reference to the row, so it must not outlive the call that made it. The error list may
// be null: the same fallback values are then used and the problems go unreported.
struct Reader {
    const DBRow& row;
    QStringList* errors;

    void error(const QString& column, const QString& why) const {
        if (errors) *errors << QStringLiteral("%1: %2").arg(column, why);
    }
    QString text(const char* column) const {
        const QVariant v = row.value(QString::fromLatin1(column));
        return v.isNull() ? QString() : v.toString();
    }
    // A NULL or non-numeric column reads as 0 without an error. Columns where unset must differ
    // from 0 go through optionalInt instead.
    int integer(const char* column) const { return row.value(QString::fromLatin1(column)).toInt(); }
    // An unset column gives nullopt silently. A text such as "abc" also gives nullopt, but is
    // reported.
    std::optional<int> optionalInt(const char* column) const {
        const QString t = text(column);
        if (BoardLevel::isUnset(t)) return std::nullopt;
        bool ok = false;
        const int value = t.toInt(&ok);
        if (!ok) error(QString::fromLatin1(column), QStringLiteral("\"%1\" is not a whole number").arg(t));
        return ok ? std::optional<int>(value) : std::nullopt;
    }
    // A JSON column; NULL, "" and "null" are an empty list.
    QJsonValue json(const char* column) const {
        const QString t = text(column);
        if (BoardLevel::isUnset(t)) return QJsonArray();
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8(), &parseError);
        // A broken text becomes an empty array, so the loops over its entries simply run zero
        // times.
        if (parseError.error != QJsonParseError::NoError) {
            error(QString::fromLatin1(column), QStringLiteral("not JSON: %1").arg(parseError.errorString()));
            return QJsonArray();
        }
        // An object is handed on as an object, not turned into a list here, because entries()
        // still needs its keys to find the order.
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    }
    // Two steps can fail here, the JSON and the layout. Either way the caller gets a usable,
    // possibly empty, layout.
    BoardLevel::Layout layout(const char* column) const {
        QString why;
        const auto layout = BoardLevel::parseLayout(json(column), &why);
        if (!layout) error(QString::fromLatin1(column), why);
        return layout.value_or(BoardLevel::Layout{});
    }
};

// A number given as a number or as a numeric text; an empty text is 0.
double number(const QJsonValue& value, bool* ok) {
    *ok = true;
    // A missing field, a null or a nested value has no text, so it falls through to the empty case
    // below and reads as 0 with ok true. Only a non-empty text that is no number, such as "abc",
    // clears ok.
    if (value.isDouble()) return value.toDouble();
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return 0;
    return text.toDouble(ok);
}

// The record keeps counts as whole numbers: a count beyond their range (or not a number at all,
// as "nan" reads) cannot be one.
bool fitsInt(double value) {
    // Must be asked before a double is cast to int, since casting a value out of range is
    // undefined behaviour. 3000000000 is refused; 2.5 passes and the cast then cuts it to 2. NaN
    // fails both comparisons.
    return value >= double(std::numeric_limits<int>::min()) &&
           value <= double(std::numeric_limits<int>::max());
}

// Flattens both shapes a list column may have. An array keeps its own order; a value that is
// neither array nor object gives an empty list.
QList<QJsonValue> entries(const QJsonValue& value) {
    QList<QJsonValue> list;
    if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            list.append(v);
    } else if (value.isObject()) {
        // Keys "1", "2", ... in ascending order as numbers (texts where they are not).
        const QJsonObject object = value.toObject();
        // QJsonObject hands out its keys sorted as text, which puts "10" before "2". Sorting by
        // number restores 1, 2, 10.
        QStringList keys = object.keys();
        std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
            bool okA = false, okB = false;
            const double na = a.toDouble(&okA), nb = b.toDouble(&okB);
            return okA && okB ? na < nb : a < b;
        });
        for (const QString& key : keys)
            list.append(object.value(key));
    }
    return list;
}

} // namespace

// Errors are appended, never cleared, so one list can gather the problems of many rows. Fields not
// assigned here keep the defaults of a new record.
Level Level::fromRow(const DBRow& row, QStringList* errors) {
    const Reader r{row, errors};
    Level level;
    level.id = r.integer("id");
    level.category_id = r.integer("category_id");
    level.stars_needed = r.integer("stars_needed");
    level.stars_max = r.integer("stars_max");
    level.stars_earned = r.integer("stars_earned");
    level.sort = r.integer("sort");
    level.popup_image = r.text("popup_image");
    level.popup_content = r.text("popup_content");
    level.popup_shown = r.integer("popup_shown");
    level.unlock_tries = r.integer("unlock_tries");
    level.bonusturns = r.integer("bonusturns");
    level.bonusturns_count = r.integer("bonusturns_count");
    level.difficulty = r.text("difficulty");
    level.colorshift_amount = r.integer("colorshift_amount");
    level.showhints = r.integer("showhints");
    level.boost_activation = r.text("boost_activation");
    level.anker_turnlimit = r.integer("anker_turnlimit");
    level.anker_spawnlimit = r.integer("anker_spawnlimit");
    level.wildcard_turnlimit = r.integer("wildcard_turnlimit");
    level.wildcard_spawnlimit = r.integer("wildcard_spawnlimit");
    level.wildcard_startrng = r.integer("wildcard_startrng");
    level.anker_collimit = r.text("anker_collimit");
    // The bombrandom columns keep unset apart from 0, so the reader of the record can tell a
    // missing setting from a zero.
    level.bombrandom_turn = r.optionalInt("bombrandom_turn");
    level.bombrandom_limit = r.optionalInt("bombrandom_limit");
    level.bombrandom_definition = r.optionalInt("bombrandom_definition");
    level.bombrandom_turnstart = r.optionalInt("bombrandom_turnstart");
    level.playingfield_current = r.text("playingfield_current");

    // A missing or unreadable chance is left for the board's default; an empty text is 0.
    const QVariant chance = row.value(QStringLiteral("bonus_chance"));
    // NULL keeps the default, "" gives 0 and "0.3" gives 0.3. A text like "abc" also keeps the
    // default, and unlike the other columns it adds no error.
    if (!chance.isNull()) {
        const QString text = chance.toString().trimmed();
        bool ok = true;
        const double value = text.isEmpty() ? 0 : text.toDouble(&ok);
        if (ok) level.bonus_chance = value;
    }

    level.playingfield = r.layout("playingfield");
    level.playingfield2 = r.layout("playingfield2");
    level.playingfield3 = r.layout("playingfield3");
    // A layout the board could never settle would freeze the play: it is refused like one
    // that cannot be read.
    for (const auto& [column, layout] :
         {std::pair{"playingfield", &level.playingfield}, std::pair{"playingfield2", &level.playingfield2},
          std::pair{"playingfield3", &level.playingfield3}}) {
        // An empty fault text means the layout is acceptable.
        const QString fault = level.layoutFault(*layout);
        if (fault.isEmpty()) continue;
        r.error(QString::fromLatin1(column), fault);
        // The pairs hold pointers to the record's own fields, so this empties the layout inside
        // level, not a copy.
        layout->clear();
    }

    // An entry that is not an object turns into an empty one here, and its fields then read as
    // missing.
    for (const QJsonValue& v : entries(r.json("colors"))) {
        const QJsonObject entry = v.toObject();
        const auto color = BoardLevel::parseColor(entry.value(QStringLiteral("color")));
        bool ok = false;
        const double pct = number(entry.value(QStringLiteral("pct")), &ok);
        // The colour is tested first because the palette lookup dereferences it. A negative index
        // means the colour is not in the palette.
        if (!color || BlockKind::paletteIndex(*color) < 0 || !ok) {
            r.error(QStringLiteral("colors"),
                    QStringLiteral("%1 is not a palette colour with a weight")
                        .arg(QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact))));
            continue;
        }
        Color c{*color, pct, std::nullopt};
        // Optional: when it is absent or unreadable, pct_lose stays unset and the colour is still
        // kept with its normal weight.
        if (entry.contains(QStringLiteral("pct_lose"))) {
            const double lose = number(entry.value(QStringLiteral("pct_lose")), &ok);
            if (ok) c.pct_lose = lose;
        }
        level.colors.append(c);
    }

    for (const QJsonValue& v : entries(r.json("goals"))) {
        const QJsonObject entry = v.toObject();
        Goal goal;
        goal.kind = entry.value(QStringLiteral("kind")).toString();
        bool ok = false;
        const double amount = number(entry.value(QStringLiteral("amount")), &ok);
        // The range test guards the cast on the next line; an amount that fails it makes the whole
        // goal unreadable.
        ok = ok && fitsInt(amount);
        goal.amount = ok ? int(amount) : 0;
        const auto color = BoardLevel::parseColor(entry.value(QStringLiteral("color")));
        if (color) goal.color = *color;
        // Only these two kinds are matched by colour in LevelGoals::incrGoal, so only they are
        // refused without one. For other kinds a missing colour leaves the field at 0.
        const bool colored = goal.kind == QLatin1String("block") || goal.kind == QLatin1String("bonusblock");
        if (goal.kind.isEmpty() || !ok || (colored && !color)) {
            r.error(QStringLiteral("goals"),
                    QStringLiteral("%1 is not a goal")
                        .arg(QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact))));
            continue;
        }
        level.goals.append(goal);
    }
    // A level is won when its goals are reached: without any it would be won by nothing.
    if (level.goals.isEmpty()) r.error(QStringLiteral("goals"), QStringLiteral("the level has no goals"));

    // Entries keep the order entries() gives them, which is key order for an object, so a later
    // pass follows an earlier one when the keys do.
    for (const QJsonValue& v : entries(r.json("turns_max"))) {
        const QJsonObject entry = v.toObject();
        bool okRound = false, okValue = false;
        Turns turns;
        turns.round = number(entry.value(QStringLiteral("round")), &okRound);
        turns.value = number(entry.value(QStringLiteral("value")), &okValue);
        // Going through a variant keeps a number as well as a text: 5 and "5" both end up as "5".
        turns.valuelose = entry.value(QStringLiteral("valuelose")).toVariant().toString();
        // The value stays a double here, yet it must lie within the range of an int because it is
        // a count of turns.
        if (!okRound || !okValue || !fitsInt(turns.value)) {
            r.error(QStringLiteral("turns_max"),
                    QStringLiteral("an entry without a readable round and value"));
            continue;
        }
        level.turns_max.append(turns);
    }

    // These stay raw JSON. An unset or broken column arrives as an empty array, not as a null
    // value.
    level.blocks = r.json("blocks");
    level.extrablocks = r.json("extrablocks");
    level.stars_pct = r.json("stars_pct");
    level.tresor_rewards = r.json("tresor_rewards");
    return level;
}
