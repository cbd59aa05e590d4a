#pragma once
// The board of one level play, as a model without views: a level's layout becomes records of
// blocks and special cells; chains drawn by cell are resolved; the board settles in its turn
// sequence (gravity, portals, anchors, colour shifts, refill, bombs, fire, the dead-board rule).
// Every change is reported to the listener as an event; the goals and turns are the listener's.
//
// Randomness comes from the one random source (Config), waits from the platform clock. The
// lookups by cell go through an index kept beside the board list; where a cell holds several
// records of a kind, the live one comes first.
#include "board/BoardLevel.h"
#include "board/BoardState.h"
#include "board/PlayingFieldListener.h"
#include "platform/time/Clock.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

class Config;

class PlayingField {
public:
    static constexpr double FILLFIELDS_ANIMATION_SPEED = 0.25; // s, falls and refills
    static constexpr double ANIMATION_SPEED = 0.6;             // s, a pulse
    static constexpr double ANIMATION_SIZE_MULTI = 2.3;
    static constexpr double ANIMATION_BLOCK_REMOVE = 0.3; // s
    static constexpr int SHOWHINTS_DELAY = 6000;          // ms
    static constexpr bool DIAGONAL_CONNECTIONS = false;
    static constexpr int MIN_CONNECTION_AMOUNT = 2;
    static constexpr std::uint32_t COLOR_WATERBLOCK = 0x1D3437;
    static constexpr int BLOCK_SIZE = 56;
    static constexpr int BLOCK_PADDING = 24;
    static constexpr int VIDEOHINT_EXCLUDE_ID = 6; // the level whose board shows no hints
    // A board left without a move is recoloured at most this often before a move is dealt.
    static constexpr int DEAD_BOARD_RECOLORS = 5;
    // A turn sequence that runs this many steps will never settle (a layout no check foresaw):
    // it is ended there. A move of a valid level takes a few dozen.
    static constexpr int MAX_STEPS_PER_MOVE = 10000;

    // Chooses the layout; the board is built by setupField. The level is shared with its caller.
    PlayingField(BoardLevel& level, Config& random, timekeeping::Clock& clock,
                 PlayingFieldListener* listener = nullptr);
    ~PlayingField();
    PlayingField(const PlayingField&) = delete;
    PlayingField& operator=(const PlayingField&) = delete;

    // The setting "minigames_harder": refills avoid closing a square of one colour.
    void setMinigamesHarder(bool on) { minigames_harder_ = on; }
    // Off: the steps of the turn sequence run at once instead of after their waits.
    void setStepTimers(bool on) { stepTimers_ = on; }

    // Builds the board from the layout (records, views, start wildcards, fire groups) and reports
    // the water of the layout.
    void setupField();
    // The board leaves the screen: the queue and the timers are dropped.
    void stop();

    // ---- input, by cell ----
    // A finger goes down on a cell: starts a chain, or resolves an armed boost there.
    void onTouchBeginn(int col, int row);
    // The finger is over a cell: extends the chain, goes back, or closes a loop.
    void onTouchMoved(int col, int row);
    // The finger is lifted: the chain is resolved (a chain of one is a tap).
    void onTouchEnded();
    void activateBoost(BoardBoost boost);
    void deactivateBoost() { s_.activeBoost = BoardBoost::None; }

    // ---- state ----
    BoardLevel& level() const { return level_; }
    const BoardLevel::Layout& options() const { return options_; }
    // The current layout (every cell with its colour token) as JSON text, to save into
    // `playingfield_current`.
    QString optionsCurrentJson() const;
    int cols() const { return s_.cols; }
    int rows() const { return s_.rows; }
    const std::vector<BoardRecord>& blocks() const { return s_.blocks; }
    const BoardRecord& record(int index) const { return s_.blocks[std::size_t(index)]; }
    const BlockKind& blockKind(const BoardRecord& block) const { return kinds_[block.payload]; }
    // The payload colour of a block record (0 for records of other kinds).
    std::uint32_t colorOf(const BoardRecord& record) const {
        return record.kind == RecordKind::Default ? kinds_[record.payload].color : 0;
    }
    const std::vector<int>& portals() const { return portals_; }
    const std::vector<int>& connections() const { return s_.connections; }
    bool circularConnectionActive() const { return s_.circularConnectionActive; }
    BoardBoost activeBoost() const { return s_.activeBoost; }
    bool isProcessing() const { return s_.isProcessing; }
    const std::vector<BoardState::PendingBomb>& pendingBombs() const { return s_.pendingBombs; }
    const std::vector<BoardState::PendingColorshift>& pendingColorshifts() const {
        return s_.pendingColorshifts;
    }
    std::span<const BoardState::FireGroup> fireBlockGroups() const {
        return {s_.fireBlockGroups.data(), s_.fireGroupCount};
    }
    const std::array<std::uint8_t, 100>& bonuschance() const { return s_.bonuschance; }
    // Where a record's view is drawn: its origin in board coordinates and its side.
    struct Geometry {
        double x = 0;
        double y = 0;
        double size = 0;
    };
    Geometry geometry(const BoardRecord& record) const;
    double size() const { return size_; }
    double padding() const { return padding_; }
    int pitch() const { return pitch_; }

    // The whole changing state, to bring the board back to it later (a settled board).
    const BoardState& snapshot() const { return s_; }
    void restore(const BoardState& state);

    // ---- lookups by cell (indices into blocks(), -1 for none) ----
    bool hasCell(int col, int row) const {
        return cellIndex(col, row) >= 0 && cell(col, row).travel.block >= 0;
    }
    int getBlockByIndex(int col, int row, RecordKind kind = RecordKind::Default,
                        bool excludeEmpty = false) const {
        const int c = cellIndex(col, row);
        if (c < 0) return -1;
        const BoardState::Cell& at = s_.cells[std::size_t(c)];
        if (kind == RecordKind::Default)
            return at.travel.block >= 0 && (!excludeEmpty || s_.codes[std::size_t(c)]) ? at.travel.block : -1;
        if (!((excludeEmpty ? at.live() : at.live() | at.dead) & kindBit(kind))) return -1;
        return findOnCell(at, kind, excludeEmpty);
    }
    // The movable records of a cell in list order; with excludeUnmovable none on a fixed cell.
    std::vector<int> getBlocksByIndex(int col, int row, bool excludeEmpty = false,
                                      bool excludeUnmovable = false) const;
    // The record of the kind on the own cell (when asked), then right, left, below, above.
    // Fire and chain rocks: live ones only; the other kinds may give dead records.
    std::vector<int> getAllNeighbours(RecordKind kind, int col, int row,
                                      bool includeMyPosition = false) const;
    int hasPortalentry(int col, int row) const { return portalOn(RecordKind::PortalEntry, col, row); }
    int hasPortalexit(int col, int row) const { return portalOn(RecordKind::PortalExit, col, row); }
    int getPortalentry(float group) const;
    bool areBlocksNeighbours(int a, int b) const;
    // May the block of the cell start a chain / join one? (Its block must be live as well.)
    bool isBlockSelectable(int col, int row) const { return !(cellLive(col, row) & SELECT_BLOCKERS); }
    bool isBlockConnectable(int col, int row) const { return !(cellLive(col, row) & CONNECT_BLOCKERS); }
    // A fixed cell: its records do not fall (a live cross, blocking bomb, obstacle or chain rock).
    bool isSpotBlocked(int col, int row) const { return cellLive(col, row) & FIXED; }
    bool isEmptySpotBlocked(int col, int row, bool fillMode = false) const;
    int getTopRow(int col) const { return s_.topRow[std::size_t(col)]; }
    int getBottomRow(int col) const { return s_.bottomRow[std::size_t(col)]; }

    // ---- colours ----
    int getColorIndex(const std::uint32_t* exclude = nullptr) const;
    std::uint32_t getColorOption(const std::uint32_t* exclude = nullptr) const;

    // ---- tests the turn sequence and the hints use ----
    bool areMovesPossible() const;
    bool hasUsableNeighbour(int index) const;
    // The three blocks that close a 2 x 2 square of the block's colour with it, or none.
    std::vector<int> getNeighbourGroupBlocks(int index) const;
    bool isAnkerAllowedOnCol(int col) const;

    // ---- whether a level can be played at all (PlayingFieldPlayable.cpp), asked once a play ----
    // After set-up: why no move could ever be drawn on this board, or "" when one can. Only a
    // move changes what stands on the board (the dead-board rule recolours, it brings no block to
    // an empty cell, breaks no obstacle and puts out no fire), so a board without a cell, or on
    // which no block that may start a chain touches one that may join it, whatever their colours,
    // never gets a move.
    QString playableFault() const;
    // The same for the board a play of the level would start with, set up on the side: neither
    // the level nor the random source changes, so the play's own board is drawn as it would be.
    static QString startFault(const BoardLevel& level, Config& random, timekeeping::Clock& clock);

private:
    // quiet: faults of the level go unreported (a board set up on the side, whose play reports them).
    PlayingField(BoardLevel& level, Config& random, timekeeping::Clock& clock, PlayingFieldListener* listener,
                 bool quiet);

    static constexpr std::uint16_t BLOCKING_BOMB = std::uint16_t(1u << BoardState::BLOCKING_BOMB_BIT);
    static constexpr std::uint16_t CONNECT_BLOCKERS =
        BLOCKING_BOMB | kindBit(RecordKind::Fire) | kindBit(RecordKind::Chain) | kindBit(RecordKind::Anker) |
        kindBit(RecordKind::Obstacle) | kindBit(RecordKind::Lock);
    static constexpr std::uint16_t SELECT_BLOCKERS = CONNECT_BLOCKERS | kindBit(RecordKind::Cross);
    static constexpr std::uint16_t FIXED = BLOCKING_BOMB | kindBit(RecordKind::Cross) |
                                           kindBit(RecordKind::Obstacle) | kindBit(RecordKind::Chain);
    // A random bomb keeps away from a cell with any record of these, live or dead, and from a
    // live bomb.
    static constexpr std::uint16_t KEEPS_BOMBS_AWAY =
        kindBit(RecordKind::Ice) | kindBit(RecordKind::Lock) | kindBit(RecordKind::Cross);

    // ---- the index by cell (PlayingField.cpp) ----
    // One unsigned comparison a side takes the negative coordinates too.
    int cellIndex(int col, int row) const {
        return unsigned(col) < unsigned(s_.cols) && unsigned(row) < unsigned(s_.rows) ? row * s_.cols + col
                                                                                      : -1;
    }
    const BoardState::Cell& cell(int col, int row) const {
        return s_.cells[std::size_t(row * s_.cols + col)];
    }
    std::uint16_t cellLive(int col, int row) const {
        const int c = cellIndex(col, row);
        return c < 0 ? 0 : s_.cells[std::size_t(c)].live();
    }
    BoardRecord& rec(int index) { return s_.blocks[std::size_t(index)]; }
    const BoardRecord& rec(int index) const { return s_.blocks[std::size_t(index)]; }
    // The cell's "default" record, -1 without a cell; and the same only while it is live.
    int blockAt(int col, int row) const {
        const int c = cellIndex(col, row);
        return c < 0 ? -1 : s_.cells[std::size_t(c)].travel.block;
    }
    int liveBlockAt(int col, int row) const {
        const int b = blockAt(col, row);
        return b >= 0 && rec(b).live() ? b : -1;
    }
    int findOnCell(const BoardState::Cell& cell, RecordKind kind, bool excludeEmpty) const;
    // A new record of the kind on the cell, with the view id (0 for none), on the cell's lists.
    int appendRecord(RecordKind kind, int col, int row, int id = 0);
    void insertOrdered(int& head, int index);
    void removeFrom(int& head, int index);
    void countLive(const BoardRecord& record, int delta);
    void countBlock(const BoardRecord& block, int delta); // countLive of a "default" record
    void refreshCode(int col, int row);
    std::uint8_t codeOf(const BoardRecord& block) const; // BoardState::codes of a block record
    void setCode(int col, int row, std::uint8_t code);
    // What one cell's move took along: the list of its travelling records and its block (or -1).
    struct Carried {
        int movers = -1;
        int block = -1;
    };
    Carried carry(int fromCol, int fromRow, int toCol, int toRow);
    void moveMovables(int fromCol, int fromRow, int toCol, int toRow);
    BoardEvent::Moved* reportMoved(int movers, int block, int col, int row, BoardEvent::Moved* out);
    BoardEvent::Moved* fallWithMovers(int col, int source, int spot, BoardEvent::Moved* out);
    // The step's batch of moves goes to the listener, once a step.
    void reportMoves(BoardEvent::Motion motion) {
        if (movedCount_ && listener_) listener_->viewsMoved({moved_.data(), movedCount_}, motion);
        movedCount_ = 0;
    }
    int portalOn(RecordKind kind, int col, int row) const;
    // Has the cell a live record that travels with its block (the block itself among them)?
    bool cellHasMovable(int col, int row) const {
        return cellIndex(col, row) >= 0 && ((s_.moverRows[std::size_t(col)] >> unsigned(row)) & 1u);
    }

    // ---- views and sounds ----
    void emit(const BoardEvent& event) {
        if (listener_) listener_->boardEvent(event);
    }
    void giveView(int index);
    // Small and called for most changes of a move: kept here, where every part of the board
    // inlines them.
    void reportViewAdded(int index) {
        BoardEvent e;
        e.type = BoardEvent::Type::ViewAdded;
        e.index = index;
        e.id = rec(index).id;
        emit(e);
    }
    void removeView(int index, bool animated);
    void replaceView(int index, bool animated);
    void shiftColorTo(int index, int kind, bool playUnselect = true, bool animateUnselect = true);
    void emitBlock(BoardEvent::Type type, int index) {
        if (!rec(index).live()) return;
        BoardEvent e;
        e.type = type;
        e.index = index;
        e.id = rec(index).id;
        emit(e);
    }
    void playSound(BoardSound sound) {
        BoardEvent e;
        e.type = BoardEvent::Type::Sound;
        e.sound = sound;
        emit(e);
    }
    void playSoundOnce(BoardSound sound);
    void pulse(int index);

    // ---- set-up (PlayingFieldSetup.cpp) ----
    // A fault of the level or of the turn sequence, to the log and the trace.
    void reportError(const QString& message) const;
    void chooseLayout();
    void setupCell(int col, int row, QString& code, std::vector<ResolveEntry>& water);
    int addOverlay(RecordKind kind, int col, int row, std::uint8_t layer, char direction = 0,
                   bool isInit = false);
    void fillRandomWildcards();
    int getRandomBlockKind(int colorIndex = -1, bool init = false, const std::uint32_t* exclude = nullptr);
    int drawColorIndex() const; // getColorIndex without an exclusion, for a level with colours
    int kindOfColor(std::uint32_t color, bool bonus) const;
    // getRandomBlockKind() for a refill, by the same two draws, read from kindOfStep_ where the
    // level has one (PlayingFieldTurn.cpp, where it inlines into the refill).
    int drawRefillKind();

    // ---- chains (PlayingFieldChain.cpp) ----
    bool canFollow(int last, int target) const;
    bool isWhiteWildcard(int index) const;
    void beginChain(int index);
    void clearChain();
    void addLine(int block1Index, int block2Index, std::uint32_t color);
    void removeConnection(int lastIndex, int newLastIndex);
    void resolveActiveBoost(int index);
    void startShowhints();
    void showhints();

    // ---- resolving a move (PlayingFieldResolve.cpp) ----
    void resolveConnections();
    void resolveBlock(int index);
    // The resolves of the records beside the chained block take the kinds live there
    // (liveBeside), read once for the block: a resolve takes away only records of its own kind.
    void resolveFireRemoval(int col, int row, const std::array<std::uint16_t, 4>& around);
    void resolveChainRemoval(int col, int row, const std::array<std::uint16_t, 4>& around);
    void resolveWaterMovement(int index);
    int addWaterBlock(int col, int row, char direction);
    int resolveBlockRemoval(int index);
    void resolveColorshiftRemoval(int col, int row);
    void resolveIceFieldRemoval(int col, int row);
    void resolveObstacleFieldRemoval(int col, int row, const std::array<std::uint16_t, 4>& around);
    void resolveCrossFieldRemoval(int col, int row);
    void resolveLockFieldRemoval(int col, int row, const std::array<std::uint16_t, 4>& around);
    bool hitThisMove(BoardRecord& overlay);
    void addResolve(ResolveEntry::Kind kind, int id, int col, int row, std::uint32_t color = 0);
    // The kinds live on the four cells beside a cell of the board, right, left, below, above (0
    // past the board's edge).
    std::array<std::uint16_t, 4> liveBeside(int col, int row) const;
    int liveOnSide(int col, int row, const std::array<std::uint16_t, 4>& around, int side,
                   RecordKind kind) const;

    // ---- the turn sequence (PlayingFieldTurn.cpp) ----
    void queue(BoardStep step, int delay = 0, bool isRecheck = false) {
        if (s_.queueLength == BoardState::QUEUE_SIZE) return queueOverflowed(step);
        BoardState::Action& slot = s_.actionQueue[(s_.queueHead + s_.queueLength++) % BoardState::QUEUE_SIZE];
        if constexpr (std::endian::native == std::endian::little) {
            // Written as one word: the step loop reads the step back as one at once, and a read
            // that spans several smaller writes still on their way to memory has to wait for them.
            const std::uint64_t word = std::uint64_t(step) | std::uint64_t(isRecheck) << 8 |
                                       std::uint64_t(std::uint32_t(delay)) << 32;
            static_assert(offsetof(BoardState::Action, isRecheck) == 1 &&
                          offsetof(BoardState::Action, delay) == 4);
            std::memcpy(static_cast<void*>(&slot), &word, sizeof word);
        } else {
            slot = {step, isRecheck, 0, delay};
        }
    }
    void queueOverflowed(BoardStep step);
    void advanceActionQueue();
    void executeNextAction(BoardState::Action action);
    void endTurn();
    void rearrangeBlocks();
    void checkForPortals(bool isRecheck);
    void checkAnkerProgress(bool isRecheck);
    void processColorshifts();
    void fillFields();
    bool isWildcardReady();
    bool isAnkerReady();
    bool isColorshiftReady();
    void checkForMovableBlocks();
    void checkForMovableBlocksProcess();
    void shiftAllColors();
    void dealMove();

    // ---- bombs and fire (PlayingFieldHazards.cpp) ----
    void checkBombProgress();
    int placeBomb(int col, int row, float value, float turnStart);
    void processBombs();
    void processBombrandom();
    void resolveFireMovement();
    void addFireBlockToGroup(int fire, bool playSound = false);
    void removeFireBlockFromGroups(int fire);
    void rebuildFireBlockGroups();
    BoardState::FireGroup& newFireGroup(); // the next group, empty (its list keeps its room)
    // The fire and every live fire touching it, not yet placed, onto the group, depth first.
    void collectFireGroup(int fire, int col, int row, std::vector<int>& group,
                          BoardState::ColumnWords& placed);
    template <class It> void shuffle(It first, It last);

    BoardLevel& level_;
    Config& random_;
    timekeeping::Clock& clock_;
    PlayingFieldListener* listener_;
    bool quiet_ = false;
    bool minigames_harder_ = false;
    bool stepTimers_ = true;
    double size_ = BLOCK_SIZE;
    double padding_ = BLOCK_PADDING;
    int pitch_ = BLOCK_SIZE + BLOCK_PADDING;
    BoardLevel::Layout options_;
    BoardState s_;
    timekeeping::Timer stepTimer_{clock_};
    timekeeping::Timer hintTimer_{clock_};
    bool hintsStarted_ = false;
    bool hintsEasy_ = false; // read from the level at set-up
    // Read from the level at set-up: whole weight steps per colour, columns open to new anchors.
    std::vector<int> colorSteps_;
    // Running sums of colorSteps_, and per colour the steps of every colour of the same value.
    std::vector<int> colorPrefix_;
    std::vector<int> colorValueSteps_;
    std::vector<std::uint8_t> colorOfStep_; // per step of the sums its colour, for small sums
    // Per level colour: the first plain and the first bonus kind of its value (-1 for none).
    std::vector<int> plainKindOf_;
    std::vector<int> bonusKindOf_;
    // For a refill's draw over the summed steps: the plain kind of each step, then the bonus kind
    // of each (stepTotal_ steps each); empty where colorOfStep_ is, or a colour lacks a kind.
    std::vector<std::uint8_t> kindOfStep_;
    int stepTotal_ = 0;
    std::vector<std::uint8_t> colorCodes_; // per block kind: its colour's number (BoardState::codes)
    std::vector<bool> ankerCols_;
    // Made at set-up and fixed for the play. 0: the wildcard; then one plain kind per level
    // colour; then one bonus kind per colour.
    std::vector<BlockKind> kinds_;
    std::vector<int> defaults_; // the "default" records (one a cell), in list order
    // By record index, a block record's place in defaults_ (set up with it; other records' 0).
    std::vector<std::uint8_t> blockPlace_;
    std::vector<int> portals_; // entry and exit records, in layout order
    // The exits that lie on the top cell of their column, by column (in layout order within one),
    // each with the entry of its group (-1 for none): the only exits a block can come out of.
    std::vector<std::array<int, 2>> topExits_;
    // Scratch lists of the turn sequence, kept to spare allocations.
    std::vector<int> scratch_;
    std::vector<std::uint64_t> recordMarks_; // a bit per record index, all clear between uses
    std::vector<ResolveEntry> collected_;
    std::vector<BoardEvent::Moved> moved_; // the step's batch of moves: its first movedCount_
    std::size_t movedCount_ = 0;
};
