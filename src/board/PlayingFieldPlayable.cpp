// Whether a level's board can ever take a move: asked once before a play, never during one.
#include "board/PlayingField.h"

#include "core/Config.h"

#include <random>

QString PlayingField::playableFault() const {
    bool anyCell = false;
    for (int row = 0; row < s_.rows; ++row)
        for (int col = 0; col < s_.cols; ++col) {
            if (!hasCell(col, row)) continue;
            anyCell = true;
            if (liveBlockAt(col, row) < 0 || !isBlockSelectable(col, row)) continue;
            const int beside[4][2] = {{col + 1, row}, {col - 1, row}, {col, row + 1}, {col, row - 1}};
            for (const auto& c : beside)
                if (liveBlockAt(c[0], c[1]) >= 0 && isBlockConnectable(c[0], c[1])) return QString();
        }
    return anyCell ? QStringLiteral("no block that may start a chain touches one that may join it, so no "
                                    "colours ever give a move")
                   : QStringLiteral("the board has no cell");
}

QString PlayingField::startFault(const BoardLevel& level, Config& random, timekeeping::Clock& clock) {
    // Set-up writes into its level and draws colours: a copy of each, the source's put back after.
    BoardLevel copy = level;
    const std::mt19937_64 state = random.generator();
    QString fault;
    {
        PlayingField probe(copy, random, clock, nullptr, true);
        probe.setupField();
        fault = probe.playableFault();
    }
    random.generator() = state;
    return fault;
}
