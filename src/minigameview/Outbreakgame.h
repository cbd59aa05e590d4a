#pragma once
// One level play inside the minigame page: the goals, the board and the level-skip button; the
// start dialog; what every resolved move clears counted against the goals; the win; every used
// turn handed to the page; the end of the play announced as a game-over record through the level
// model. The page builds one per level start and drops the one before.
//
// A play is over ("GameIsWon", "noTurnsLeft") the moment it is decided: from then on the board
// takes no move and nothing more is counted, until bought turns restore it ("gameIsRestored").
#include "board/PlayingFieldListener.h"
#include "core/MainView.h"
#include "minigame/LevelGoals.h"
#include "platform/display/ListenerHandle.h"
#include "platform/time/Clock.h"

#include <QColor>
#include <memory>

namespace display {
class Sprite;
class TextField;
} // namespace display
class Minigame;
class PlayingField;
class PlayingFieldView;
class GameGoals;
class GameBoosts;
class MinigameVideoHint;
struct Level;

class Outbreakgame : public MainView, public PlayingFieldListener {
public:
    static constexpr int BLOCK_SIZE = 56;
    static constexpr int BLOCK_PADDING = 24;
    static constexpr int LINE_SIZE = 8;
    static constexpr double TURNS_WARNING_PCT = 0.2;
    static constexpr QRgb TURNS_WARNING_COLOR = 0xF30000;
    static constexpr int VIDEOHINT_EXCLUDE_ID = 6;
    static constexpr qint64 SKIP_WIN_DELAY_MS = 300;

    static inline const QString GAME_IS_WON = QStringLiteral("GameIsWon");
    static inline const QString NO_TURNS_LEFT = QStringLiteral("noTurnsLeft");

    // page may be null (a controller tried alone): no turn is then counted anywhere.
    Outbreakgame(Level& level, Minigame* page);
    ~Outbreakgame() override;

    // 8 times the stage's vertical scale: the chain lines' width.
    static double getLineSize();

    // "" while the play runs; GAME_IS_WON or NO_TURNS_LEFT once it is over.
    QString gameover;
    // True from the start dialog's "start" on.
    bool started() const { return started_; }

    // Counts the records into the goals and wins (gameover turns GAME_IS_WON), or, with decrTurn,
    // has the page count a turn.
    void processBlockResolve(const std::vector<ResolveEntry>& resolves, bool decrTurn) override;
    // The turns are used up: the play is over until turns are bought.
    void noTurnsLeft();
    void showInfo(const QString& text);
    // The skip button: asks, then pays LEVEL_SKIP_COST and wins the level by skipping.
    void startLevelSkip();

    PlayingField* playingField() const { return board_.get(); }
    PlayingFieldView* boardView() const { return boardView_; }
    const LevelGoals& goals() const { return goals_; }
    GameGoals* goalsView() const { return goalsView_; }
    MinigameVideoHint* skipButton() const { return skipButton_; }
    GameBoosts* boostBar() const { return boosts_; }
    display::TextField* cancelBoostButton() const { return cancelBoost_; }
    // A tap on a boost button of the bar: locked says so, the armed one disarms, an empty stock
    // opens its offer, any other arms the boost on the board.
    void onBoostTouched(const QString& type);
    display::TextField* infoLine() const { return info_; }
    Level& level() const { return level_; }

    // PlayingFieldListener
    void boardEvent(const BoardEvent& event) override;
    void viewsMoved(std::span<const BoardEvent::Moved> moved, BoardEvent::Motion motion) override;
    void onCancelBoost() override;
    bool isGameOver() const override { return !started_ || !gameover.isEmpty(); }

private:
    void build();
    void layout();
    void showStartDialog();
    void onStartAnswer(const QString& answer);
    void runSkip();
    bool inputAllowed() const;
    void countIntoGoals(const std::vector<ResolveEntry>& resolves);

    Level& level_;
    Minigame* page_;
    LevelGoals goals_;
    std::unique_ptr<PlayingField> board_;
    PlayingFieldView* boardView_ = nullptr;
    GameGoals* goalsView_ = nullptr;
    display::TextField* info_ = nullptr;
    MinigameVideoHint* skipButton_ = nullptr;
    GameBoosts* boosts_ = nullptr;
    display::TextField* cancelBoost_ = nullptr;
    bool started_ = false;
    bool settingUp_ = false; // the board is being set up (build)
    display::ListenerHandle restoredListener_;
    timekeeping::Timer skipTimer_;
};
