#pragma once
// One level play inside the minigame page: the goals, the board and the level-skip button; the
// start dialog; every resolved move of the board handed to the play's model (LevelPlay), which
// counts it against the goals and the turns; the page told of every used turn; the end of the
// play announced as a game-over record through the level model. The page builds one per level
// start with the play's model and drops the one before.
//
// A play is over ("GameIsWon", "noTurnsLeft") the moment its model decides it: from then on the
// board takes no move and nothing more is counted, until bought turns let it play on.
#include "board/PlayingFieldListener.h"
#include "core/MainView.h"
#include "minigame/LevelPlay.h"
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
    static constexpr QRgb TURNS_WARNING_COLOR = 0xF30000;
    static constexpr int VIDEOHINT_EXCLUDE_ID = 6;
    static constexpr qint64 SKIP_WIN_DELAY_MS = 300;

    static inline const QString GAME_IS_WON = QStringLiteral("GameIsWon");
    static inline const QString NO_TURNS_LEFT = QStringLiteral("noTurnsLeft");

    // page may be null (a controller tried alone): no dialog is then shown.
    Outbreakgame(std::shared_ptr<LevelPlay> play, Minigame* page);
    ~Outbreakgame() override;

    // 8 times the stage's vertical scale: the chain lines' width.
    static double getLineSize();

    // The play's outcome in the words of its records: "" while it runs (or has not started),
    // GAME_IS_WON once won, NO_TURNS_LEFT once out of turns (and lost).
    QString gameover() const;

    // Hands the move to the play: its counts fill the goals bar, a used turn is shown, and a won
    // play or one out of turns is announced.
    void processBlockResolve(const std::vector<ResolveEntry>& resolves, bool decrTurn) override;
    void showInfo(const QString& text);
    // The skip button: asks, then pays LEVEL_SKIP_COST and wins the level by skipping.
    void startLevelSkip();

    PlayingField* playingField() const { return board_.get(); }
    PlayingFieldView* boardView() const { return boardView_; }
    const LevelGoals& goals() const { return play_->goals(); }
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
    bool isGameOver() const override { return !play_->isPlaying(); }

private:
    void build();
    void layout();
    void showStartDialog();
    void onStartAnswer(const QString& answer);
    void runSkip();
    bool inputAllowed() const;
    void showCounted(const std::vector<int>& counted);

    std::shared_ptr<LevelPlay> play_;
    Level& level_;
    Minigame* page_;
    std::unique_ptr<PlayingField> board_;
    PlayingFieldView* boardView_ = nullptr;
    GameGoals* goalsView_ = nullptr;
    display::TextField* info_ = nullptr;
    MinigameVideoHint* skipButton_ = nullptr;
    GameBoosts* boosts_ = nullptr;
    display::TextField* cancelBoost_ = nullptr;
    bool settingUp_ = false; // the board is being set up (build)
    timekeeping::Timer skipTimer_;
};
