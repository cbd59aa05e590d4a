#pragma once
// The part of a level record that the board reads: its layouts, colours and weights, the bonus,
// colour-shift, wildcard, anchor and random-bomb rules, and `turns_count`, which the page raises
// after every move that uses a turn. The level model's record extends it, so board, controller
// and page share one object in memory.
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct BoardLevel {
    // Rows from the top, each a list of cell codes; rectangular.
    using Layout = QList<QStringList>;

    // One entry of `colors`: a colour new blocks are drawn in, with its weight.
    struct Color {
        std::uint32_t color = 0; // 24-bit RGB
        double pct = 0;
        std::optional<double> pct_lose;
    };

    // The largest board the level format allows: eight columns fill the design width of 640 at
    // the 80-pixel pitch, ten rows the height left between the goals and the bottom controls.
    static constexpr int MAX_COLS = 8;
    static constexpr int MAX_ROWS = 10;
    static constexpr double BONUS_CHANCE_DEFAULT = 10;

    int id = 0;
    Layout playingfield;
    Layout playingfield2;
    Layout playingfield3;
    // A saved board as JSON text; empty or "null" when there is none.
    QString playingfield_current;
    int stars_earned = 0;
    int stars_max = 0;
    QString difficulty;
    QList<Color> colors;
    int unlock_tries = 0;
    // Percent chance that a refilled block is a bonus block; none when the column was missing or
    // not a number, which the board turns into the default.
    std::optional<double> bonus_chance;
    int colorshift_amount = 0;
    int wildcard_startrng = 0;
    int wildcard_turnlimit = 0;
    int wildcard_spawnlimit = 0;
    int anker_turnlimit = 0;
    int anker_spawnlimit = 0;
    QString anker_collimit;
    std::optional<int> bombrandom_turn;
    std::optional<int> bombrandom_limit;
    std::optional<int> bombrandom_definition;
    std::optional<int> bombrandom_turnstart;
    // Moves made in this play (set to 0 by the page at the start of a play).
    int turns_count = 0;

    // The weight of a colour for new blocks: its `pct` plus `unlock_tries` times its `pct_lose`.
    double calcColorPct(const Color& entry) const;

    // A layout from JSON: a list of rows, each a list of cell codes (texts, or numbers such as 0).
    // A NULL, "" or "null" is an empty layout. Anything else that is not a rectangular list of
    // rows within MAX_COLS by MAX_ROWS gives no layout and the reason in error.
    static std::optional<Layout> parseLayout(const QJsonValue& value, QString* error = nullptr);
    static std::optional<Layout> parseLayoutText(const QString& json, QString* error = nullptr);
    // Why playing the layout would never settle, or "" when it can: portals that feed a column
    // back into itself (directly or through other columns), or new anchors (`anker_spawnlimit`)
    // in a column of one cell, which collects each anchor as it comes and so calls the next.
    QString layoutFault(const Layout& layout) const;
    // A colour given as six hex digits ("437dc0") or as a number.
    static std::optional<std::uint32_t> parseColor(const QJsonValue& value);
    // NULL, "" and "null" alike mean no value in a text column.
    static bool isUnset(const QString& text) { return text.isEmpty() || text == QLatin1String("null"); }
};
