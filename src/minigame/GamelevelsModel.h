#pragma once
// The model of the minigame's levels: every row of `gamelevels` as a level record, in the order
// of `sort`, then `category_id`; the player's progress per level (stars, lost tries, bonus turns,
// a saved board); what the board, the page, the controller and the level browser ask of them;
// the buying of turns when a level runs out; and the events through which a level play announces
// its start, its end, its game over and its restoration.
//
// A level play runs from beginPlay to endPlay. What is bought for a play (turns, a level skip)
// and still waits for currency belongs to it: it is dropped when the play ends, so a purchase
// never settles for a level that was already lost, won or left.
#include "data/TableModel.h"
#include "minigame/GameOverRecord.h"
#include "minigame/Level.h"
#include "minigame/LevelPlay.h"
#include "platform/display/ListenerHandle.h"
#include "platform/time/Clock.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GamelevelsModel : public TableModel {
public:
    // Dispatched on the model without data.
    static inline const QString GAME_STARTED = QStringLiteral("gameWasStarted");
    static inline const QString GAME_FINISHED = QStringLiteral("gameWasFinished");
    static inline const QString GAME_RESTORED = QStringLiteral("gameIsRestored");
    // Dispatched with the game-over record (GameOverRecord::toMap).
    static inline const QString GAME_OVER = QStringLiteral("gameIsOver");

    static constexpr int LEVEL_SKIP_COST = 10;

    // The buy-turns dialog: shown with the advert purchases of this play, it answers once with
    // "purchase", "ad" or "cancelled". The minigame's views install it; without one every
    // question is answered "cancelled".
    using BuyTurnsAnswer = std::function<void(const QString&)>;
    using BuyTurnsDialog = std::function<void(int turnsByAds, BuyTurnsAnswer answer)>;

    GamelevelsModel();
    ~GamelevelsModel() override;

    // The records; loaded once, so a reference to one lasts as long as the model.
    const std::vector<Level>& levels() const { return levels_; }
    // What could not be read in the rows, one line per problem, naming the level.
    const QStringList& loadErrors() const { return loadErrors_; }

    // The level play in progress has started on that level: its turn purchases count from none.
    void startLevel(Level& level) {
        currentLevel_ = &level;
        buyturns_ = 0;
        buyturnsByAds_ = 0;
    }
    // The turns of the current level bought for currency and for adverts.
    int buyturns() const { return buyturns_; }
    int buyturnsByAds() const { return buyturnsByAds_; }
    void setBuyTurnsDialog(BuyTurnsDialog dialog) { buyTurnsDialog_ = std::move(dialog); }

    Level* getLevelById(int id);
    QList<Level*> getLevelsByCategoryId(int categoryId);

    // ---- turns, rewards, tries ----
    // The turns allowed in the level's current pass, with its bonus turns unless not asked.
    int getTurnsMax(const Level& level, bool includeBonusturns = true) const;
    // The price of unlocking the next star: -1 below STAR_UNLOCK_SHOW lost tries, then falling
    // by STAR_UNLOCK_MOD a try from STAR_UNLOCK_COST, not below 0.
    int getUnlockCost(const Level& level) const;
    void addUnlockTries(Level& level);
    // The bonus turns the next bonus-turn advert grants: 0 while switched off, else the setting
    // `bonusturns_amount` times one more than the grants so far.
    int getNextBonusturn(const Level& level) const;
    // Grants the next bonus (it replaces the held one); addBonusturns adds it instead.
    void setBonusturns(Level& level);
    void addBonusturns(Level& level);
    // Currency a win pays: 1 for every level, 0 without one.
    int getLevelWins(const Level* level) const { return level ? 1 : 0; }
    // The win: one more star up to stars_max; lost tries and bonus turns back to 0.
    void saveEarnedStar(int levelId);

    // ---- categories ----
    int countEarnedStarsByCatId(int categoryId) const;
    int countMaxStarsByCatId(int categoryId) const;
    // Whole percent of the category's stars won (halves up); 0 for a category without levels.
    int getEarnedStarPctByCatId(int categoryId) const;
    // Percent one star is worth: 100 over the category's stars (infinite without levels).
    double getStarPctWorth(int categoryId) const;
    bool isCatRewardReady(int categoryId) const { return getEarnedStarPctByCatId(categoryId) >= 100; }
    // A category's skip price: its `cost_skip` times what is still missing of its goal.
    int getCatSkipCosts(const DBRow& category) const;

    // ---- storing ----
    // Stores those columns of the level's row (values bound as text, a null as "null"), queued
    // and not awaited; the record is the caller's to change first. The loaded rows follow, so
    // what reads them (the savegame) sees the change. A name that is not a column is refused.
    void saveLevel(const Level& level, const QVariantMap& columns);
    void unlockAllLevels() {}

    // ---- a level play ----
    // A new play begins; the one before ends (endPlay).
    void beginPlay();
    // The play ends: an open buy-turns question is forgotten unanswered, a retry waiting for its
    // second goes, and the play's pending purchases leave the queue.
    void endPlay();
    bool isPlaying() const { return playing_; }
    // A purchase the currency could not pay, queued for the current play: cb hears its
    // settlement only while the play runs. Nothing is queued outside a play.
    void addPlayPurchase(const QString& kind, double amount, double price, std::function<void(bool)> cb);

    // The turns on sale for currency: the settings turns_buy_amount and turns_buy_price.
    struct TurnsOffer {
        int amount = 0;
        int price = 0;
    };
    // None while either is 0 or less (the server has set none): such an offer would sell no
    // turns or give them away for nothing.
    std::optional<TurnsOffer> turnsOffer() const;

    // Opens the buy-turns dialog for the play and runs the purchase: the turns bought go to the
    // play (LevelPlay::buyTurns), and cb hears true when turns were added, false when the level
    // is to end. Without a turns offer there is nothing to ask: cb hears false at once. A second
    // call replaces the first. The question keeps its play until it is answered or dropped.
    void buyTurns(std::shared_ptr<LevelPlay> play, std::function<void(bool)> cb);
    // The settlement of the pending "turns" purchase: true tries again after a second, false
    // answers the caller false.
    void retryBuyTurns(bool success);

    void dispatchGameStarted() { dispatchEventWith(GAME_STARTED); }
    void dispatchGameFinished() { dispatchEventWith(GAME_FINISHED); }
    void dispatchGameover(const GameOverRecord& record) {
        dispatchEventWith(GAME_OVER, false, record.toMap());
    }
    void dispatchGameRestored() { dispatchEventWith(GAME_RESTORED); }

    static constexpr qint64 RETRY_BUYTURNS_MS = 1000;

protected:
    void init(const DBRows& rows) override;

private:
    void askBuyTurns();
    void onBuyTurnsAnswer(const QString& answer);
    void purchaseTurns();
    void adTurns();
    void answerBuyTurns(bool turnsAdded);
    void dropBuyTurns();
    int setting(const char* key) const;
    void saveEvent(const QString& kind, QJsonObject fields) const;

    std::vector<Level> levels_;
    QStringList loadErrors_;
    // The level play in progress (set when a level starts) and its turn purchases.
    Level* currentLevel_ = nullptr;
    int buyturns_ = 0;
    int buyturnsByAds_ = 0;
    BuyTurnsDialog buyTurnsDialog_;
    bool playing_ = false;
    int play_ = 0; // the current play's number, tags its pending purchases
    // The buy-turns question in progress: its play and the caller waiting for the answer. Each
    // question has its own number, so an answer to a replaced one is not taken.
    std::shared_ptr<LevelPlay> buyPlay_;
    std::function<void(bool)> buyCb_;
    int question_ = 0;
    timekeeping::Timer retryTimer_;
    display::ListenerHandle adListener_;
};
