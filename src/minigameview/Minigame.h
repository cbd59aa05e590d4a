#pragma once
// The full-screen page on which a level is played: a header (back button, the turns left over
// the logo, the currency at the right), the turns bar under it, and the level play controller
// below. The hub builds it once, hidden, and shows it as "Minigame"; the level comes with
// setLevel.
//
// It keeps the model of the play (LevelPlay: its turns, its goals, its outcome) and shows it,
// answers every game-over record of its play, books wins (star, reward) the moment they happen
// and tests the story's category when the first win popup closes, hands a level without turns to
// the buy-turns step, books a loss (a life, a lost try) or a quit, and leads back to the apps
// screen, or after a win that let the story go on, to its chat. A play runs from setLevel to its
// first end; records that come for it later are ignored. The setting `game_playing` is 1 while a
// play runs, so a level left by closing the game costs its life at the next start.
#include "frame/Page.h"
#include "minigame/GameOverRecord.h"
#include "minigame/LevelPlay.h"
#include "platform/display/ListenerHandle.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace display {
class Image;
class Sprite;
} // namespace display
class BackButton;
class CurrencyShow;
class Header;
class MinigameDialogs;
class Outbreakgame;
class PageContent;
class TurnsLeft;
class TurnsProgress;
struct Level;

class Minigame : public Page {
public:
    static constexpr qint64 WIN_DIALOG_DELAY_MS = 150;
    static constexpr qint64 AD_START_DELAY_MS = 1000;
    static constexpr qint64 AD_REWARD_POPUP_MS = 2500;
    static constexpr qint64 RATE_POPUP_MS = 2500;
    static constexpr int RATE_CATEGORY_ID = 18;

    Minigame();
    ~Minigame() override;

    // A new play of the level; type "default" or "earnbics" (where the page leads back to). A
    // level handed over before the page is built is played once it is. A level that cannot be
    // played (no goals, or a start board without a cell or without any move its colours could
    // give) is a content error: it is logged and refused (false), and the page stays as it was.
    bool setLevel(Level* level, const QString& type = QStringLiteral("default"));
    // The turns indicators show the play's turns as they are now.
    void updateTurnsDisplay();
    // The level's saved board goes: its next play starts from a fresh one.
    void resetPlayingfieldCurrent();
    void showPopupLose(qint64 delayMs = 0);

    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;

    // A dialog, popup or overlay covers the page: the board takes no input.
    bool isModalShown() const;
    MinigameDialogs& dialogs() const { return *dialogs_; }
    // Replaces the dialogs (the popup ones are the default); the page keeps them.
    void setDialogs(std::unique_ptr<MinigameDialogs> dialogs);

    Header* header() const { return header_; }
    TurnsLeft* turnsLeft() const { return turnsLeft_; }
    TurnsProgress* turnsProgress() const { return turnsProgress_; }
    // The header's currency counter, as on the main page's header.
    CurrencyShow* currencyShow() const { return currencyShow_; }
    Outbreakgame* outbreakgame() const { return outbreakgame_; }
    BackButton* backButton() const { return backButton_; }
    display::Image* logo() const { return logo_; }
    display::Sprite* content() const { return content_; }

    Level* level() const { return level_; }
    // The model of the current (or last) play; null before the first.
    const LevelPlay* play() const { return play_.get(); }
    // Between setLevel and the end of that play.
    bool isPlayOpen() const { return playOpen_; }

private:
    void build();
    void onGameOver(const GameOverRecord& record);
    void bookWin();
    void showWinDialogs();
    void playRewardAd();
    void playAdvert(const QString& type, std::function<void()> paid);
    void lose();
    void onBackClicked();
    void quit();
    void endPlay();
    void leaveToApps();
    // After a win that let the story go on: to the new chapter's chat.
    void leaveToStory();
    void rateCheck();
    void playBonusturnsAd();
    void levelEvent(const QString& kind, QJsonObject fields) const;
    int setting(const char* key) const;
    void setSetting(const char* key, const QVariant& value) const;

    std::unique_ptr<MinigameDialogs> dialogs_;
    Header* header_ = nullptr;
    TurnsLeft* turnsLeft_ = nullptr;
    TurnsProgress* turnsProgress_ = nullptr;
    CurrencyShow* currencyShow_ = nullptr;
    Outbreakgame* outbreakgame_ = nullptr;
    bool built_ = false;
    Level* level_ = nullptr;
    std::shared_ptr<LevelPlay> play_;
    Level* pendingLevel_ = nullptr;
    QString pendingType_;
    bool playOpen_ = false;
    BackButton* backButton_ = nullptr;
    display::Image* logo_ = nullptr;
    display::Sprite* content_ = nullptr;
    PageContent* body_ = nullptr;
    display::ListenerHandle backListener_;
    display::ListenerHandle gameOverListener_;
    display::ListenerHandle adListener_;
};
