#pragma once
// A board played headless: made from a level and a seed, chains applied by cell, every turn
// sequence settled at once (no waits), the board dumped as text. The harness stands in for the
// level play controller: it counts the goals it was given as the game counts them (LevelGoals),
// the water of the layout at set-up included, and, as the page does, one turn per move that did
// not win. A harness without goals never wins.
//
// Text boards, one row per line, one token per cell, separated by one blank: "#" no cell, "." a cell without
// a block, B G R Y V a block of that colour ("+" after it: a bonus block), W a white wildcard, b g r y v a
// wildcard showing that colour; then the cell's live records: g1-g4 ice, c1 c2 cross, l1 l2 lock, o1 o2
// obstacle, k<side> chain rock, a anchor, ~ water, f fire, s colour shift, b1-b4 bomb, e<group> portal entry,
// x<group> portal exit.
#include "board/PlayingField.h"
#include "minigame/LevelGoals.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace testsupport {

// The palette colours by their letters.
std::uint32_t boardColor(char letter);
// A layout from text: rows separated by "/", cell codes by blanks ("1 color-2 / 0 g1").
BoardLevel::Layout boardLayout(const QString& text);
// A level of that layout whose colours (letters, each of weight 100) are drawn for new blocks.
BoardLevel boardLevel(const QString& layout, const QString& colors = QStringLiteral("BGR"));

class BoardHarness : public PlayingFieldListener {
public:
    struct Resolves {
        std::vector<ResolveEntry> entries;
        bool decrTurn = false;
    };
    // What a play can be brought back to: the board, the level's turns, the goals, the random source.
    struct Snapshot {
        BoardState board;
        int turns_count = 0;
        LevelGoals goals;
        bool won = false;
        std::mt19937_64 random;
    };

    // Seeds the one random source, builds the board and sets it up, counting into those goals.
    explicit BoardHarness(const BoardLevel& level, std::uint64_t seed = 1, bool minigamesHarder = false,
                          const QList<Level::Goal>& goals = {});

    BoardLevel level;
    LevelGoals goals;
    PlayingField board;
    bool won = false;

    // Touches the first cell, moves over the others and lifts the finger.
    void chain(std::initializer_list<std::pair<int, int>> cells);
    void chain(const std::vector<std::pair<int, int>>& cells);
    void tap(int col, int row) { chain({{col, row}}); }

    QString dump() const { return dump(board); }
    static QString dump(const PlayingField& board);
    // The same as a std::string, which test failures print readably.
    std::string text() const { return dump().toStdString(); }
    // One cell's token, as in dump().
    static QString cellText(const PlayingField& board, int col, int row);

    // What the board reported since the last clear.
    std::vector<BoardEvent> events;
    std::vector<Resolves> resolves;
    QStringList sounds() const;
    QStringList steps() const;
    void clear();

    Snapshot save() const;
    void load(const Snapshot& snapshot);

    void boardEvent(const BoardEvent& event) override { events.push_back(event); }
    void processBlockResolve(const std::vector<ResolveEntry>& entries, bool decrTurn) override;
    void onCancelBoost() override { ++boostsCancelled; }
    bool isGameOver() const override { return won; }
    int boostsCancelled = 0;
    // The events of one type since the last clear.
    std::vector<BoardEvent> eventsOf(BoardEvent::Type type) const;

private:
    bool settingUp_ = false;
};

} // namespace testsupport
