/*
 * Holds the minigame's levels as typed records built from the table rows, does the sums on stars,
 * turns and costs, and runs the offer of more turns during a play. A level is changed on its
 * record first and then passed to saveLevel, which updates the matching row and the database. The
 * offer is a chain of asynchronous steps: buyTurns asks, the answer leads to a purchase or an
 * advert, and answerBuyTurns reports the outcome. Play and question numbers, together with guarded
 * pointers, make late answers from an earlier play or question fall away.
 */
#include "minigame/GamelevelsModel.h"
#include "core/Log.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/Overlays.h"

#include "core/Config.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "economy/Economy.h"
#include "platform/Trace.h"
#include "platform/display/Sprite.h"

#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {}

GamelevelsModel::GamelevelsModel()
    : TableModel(QStringLiteral("SELECT * FROM gamelevels ORDER BY sort, category_id, id")) {}

GamelevelsModel::~GamelevelsModel() {
    // A play still open leaves the hub's queue clean; a hub that went first took its queue along.
    if (playing_ && app && Hub::active() == app) endPlay();
}

void GamelevelsModel::init(const DBRows& rows) {
    TableModel::init(rows);
    levels_.clear();
    levels_.reserve(std::size_t(rows.size()));
    for (const DBRow& row : rows) {
        QStringList errors;
        levels_.push_back(Level::fromRow(row, &errors));
        // A row with errors still becomes a level; what was wrong with it is kept in loadErrors_,
        // logged and traced.
        for (const QString& error : errors) {
            const QString line = QStringLiteral("level %1: %2").arg(levels_.back().id).arg(error);
            loadErrors_.append(line);
            qCWarning(logMinigame).noquote() << "gamelevels:" << line;
            platform::trace(
                QStringLiteral("error"), QStringLiteral("gamelevels"),
                {{QStringLiteral("level_id"), levels_.back().id}, {QStringLiteral("message"), error}});
        }
    }
}

// The pointer leads into levels_, which init clears and refills, so it must not be kept across a
// reload.
Level* GamelevelsModel::getLevelById(int id) {
    for (Level& level : levels_)
        if (level.id == id) return &level;
    return nullptr;
}

QList<Level*> GamelevelsModel::getLevelsByCategoryId(int categoryId) {
    QList<Level*> list;
    for (Level& level : levels_)
        if (level.category_id == categoryId) list.append(&level);
    return list;
}

int GamelevelsModel::setting(const char* key) const {
    return int(Start::current().settingsModel().getSettingInt(QString::fromLatin1(key)));
}

void GamelevelsModel::saveEvent(const QString& kind, QJsonObject fields) const {
    fields.insert(QStringLiteral("kind"), kind);
    Start::current().settingsModel().saveEvent(fields);
}

// ---- turns, rewards, tries ----

int GamelevelsModel::getTurnsMax(const Level& level, bool includeBonusturns) const {
    // The last entry whose round is not above the stars earned decides, so the entries need
    // ascending rounds. With rounds 0, 2 and 4 worth 20, 18 and 15 turns, a level with 3 stars
    // gets 18. If no entry fits, the base is 0 and the bonus turns alone remain.
    double turns = 0;
    for (const Level::Turns& entry : level.turns_max)
        if (entry.round <= level.stars_earned) turns = entry.value;
    return int(turns) + (includeBonusturns ? level.bonusturns : 0);
}

int GamelevelsModel::getUnlockCost(const Level& level) const {
    // -1 means there is no price yet and must be kept apart from 0, which is a real price. The
    // formula below is held at 0 from below, so it cannot produce -1 itself.
    if (level.unlock_tries < Config::STAR_UNLOCK_SHOW) return -1;
    return int(std::max(0.0, Config::STAR_UNLOCK_COST - Config::STAR_UNLOCK_MOD * level.unlock_tries));
}

void GamelevelsModel::addUnlockTries(Level& level) {
    ++level.unlock_tries;
    saveLevel(level, {{"unlock_tries", level.unlock_tries}});
}

int GamelevelsModel::getNextBonusturn(const Level& level) const {
    if (setting("bonusturns_active") == 0) return 0;
    // The bonus grows with the grants already made: with an amount of 3 the first is 3, the second
    // 6, the third 9.
    return setting("bonusturns_amount") * (level.bonusturns_count + 1);
}

// Replaces the bonus turns held, where addBonusturns adds to them. With an amount of 3 and 3 turns
// held after one grant, this leaves 6 and addBonusturns leaves 9.
void GamelevelsModel::setBonusturns(Level& level) {
    const int next = getNextBonusturn(level);
    if (next <= 0) return;
    level.bonusturns = next;
    ++level.bonusturns_count;
    saveLevel(level, {{"bonusturns", level.bonusturns}, {"bonusturns_count", level.bonusturns_count}});
}

void GamelevelsModel::addBonusturns(Level& level) {
    const int next = getNextBonusturn(level);
    if (next <= 0) return;
    level.bonusturns += next;
    ++level.bonusturns_count;
    saveLevel(level, {{"bonusturns", level.bonusturns}, {"bonusturns_count", level.bonusturns_count}});
}

void GamelevelsModel::saveEarnedStar(int levelId) {
    Level* level = getLevelById(levelId);
    if (!level) return;
    // The count stops at stars_max, while tries and bonus turns start over for the next star.
    // bonusturns_count is left alone, so later bonuses go on growing from where they were.
    level->stars_earned = std::min(level->stars_earned + 1, level->stars_max);
    level->unlock_tries = 0;
    level->bonusturns = 0;
    saveLevel(*level, {{"stars_earned", level->stars_earned}, {"unlock_tries", 0}, {"bonusturns", 0}});
}

// ---- categories ----

int GamelevelsModel::countEarnedStarsByCatId(int categoryId) const {
    int stars = 0;
    for (const Level& level : levels_)
        if (level.category_id == categoryId) stars += level.stars_earned;
    return stars;
}

int GamelevelsModel::countMaxStarsByCatId(int categoryId) const {
    int stars = 0;
    for (const Level& level : levels_)
        if (level.category_id == categoryId) stars += level.stars_max;
    return stars;
}

int GamelevelsModel::getEarnedStarPctByCatId(int categoryId) const {
    const int max = countMaxStarsByCatId(categoryId);
    if (max <= 0) return 0;
    // Rounded to the nearest whole percent: 1 of 3 stars gives 33, 2 of 3 give 67.
    return int(std::floor(100.0 * countEarnedStarsByCatId(categoryId) / max + 0.5));
}

double GamelevelsModel::getStarPctWorth(int categoryId) const {
    const int max = countMaxStarsByCatId(categoryId);
    // Infinity for a category without stars means that dividing a finite percentage by this worth
    // gives 0 games rather than a division by zero.
    return max > 0 ? 100.0 / max : std::numeric_limits<double>::infinity();
}

int GamelevelsModel::getCatSkipCosts(const DBRow& category) const {
    const int id = category.value(QStringLiteral("id")).toInt();
    const double goal = category.value(QStringLiteral("goal")).toDouble();
    const double won = category.value(QStringLiteral("type")).toString() == QLatin1String("stars")
                           ? countEarnedStarsByCatId(id)
                           : getEarnedStarPctByCatId(id);
    // The price shrinks with the share of the goal already won: at cost 200, goal 50 and 20 won,
    // 0.6 is missing and the skip costs 120. Past the goal the share turns negative and the max
    // below holds the price at 0; a goal of 0 costs nothing.
    const double missing = goal > 0 ? 1 - won / goal : 0;
    return std::max(0,
                    int(std::floor(category.value(QStringLiteral("cost_skip")).toDouble() * missing + 0.5)));
}

// ---- storing ----

void GamelevelsModel::saveLevel(const Level& level, const QVariantMap& columns) {
    DBRow* row = nullptr;
    for (DBRow& r : rows_)
        if (r.value(QStringLiteral("id")).toInt() == level.id) row = &r;
    QStringList sets;
    QVariantList values;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        // Column names go into the SQL text: only the table's own are taken.
        if (!row || !row->contains(it.key())) {
            platform::trace(
                QStringLiteral("error"), QStringLiteral("saveLevel"),
                {{"message", "unknown level or column"}, {"level_id", level.id}, {"column", it.key()}});
            return;
        }
        sets << it.key() + QStringLiteral(" = ?");
        values << (it.value().isNull() ? QStringLiteral("null") : it.value().toString());
    }
    if (sets.isEmpty()) return;
    // The row is changed after all column names have passed, so a refusal alters neither the row
    // nor the database. The typed record is const here; the caller has changed it beforehand.
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
        row->insert(it.key(), it.value());
    values << level.id;
    DBConnection::getInstance()->exec(
        QStringLiteral("UPDATE gamelevels SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))), values,
        [](std::optional<qint64>) {});
}

// ---- a level play ----

void GamelevelsModel::beginPlay() {
    // A play still open is closed first, so its purchases and its unanswered question do not carry
    // over into the new one.
    if (playing_) endPlay();
    ++play_;
    playing_ = true;
}

void GamelevelsModel::endPlay() {
    // Cleared before the purchases are dropped: should dropping one call it back, the check in
    // addPlayPurchase finds the play over and passes nothing on.
    playing_ = false;
    dropBuyTurns();
    EconomyCalls::current().economy().dropPurchasesOfPlay(play_);
}

void GamelevelsModel::addPlayPurchase(const QString& kind, double amount, double price,
                                      std::function<void(bool)> cb) {
    if (!playing_) return;
    // Copied because play_ moves on with the next beginPlay: a purchase from play 4 that is
    // answered during play 5 fails the comparison, and its callback is not run.
    const int play = play_;
    QPointer<GamelevelsModel> self(this);
    EconomyCalls::current().economy().addPendingPurchase(PendingPurchase{kind, amount, price,
                                                                         [self, play, cb](bool success) {
                                                                             if (self && self->playing_ &&
                                                                                 self->play_ == play && cb)
                                                                                 cb(success);
                                                                         },
                                                                         play});
}

// Withdraws the offer without telling its caller. Raising question_ makes the answer of a dialog
// still open stale, and stopping the timer cancels a retry that is waiting. Code that owes the
// caller an answer must take buyCb_ out first, as answerBuyTurns does.
void GamelevelsModel::dropBuyTurns() {
    buyPlay_.reset();
    buyCb_ = nullptr;
    ++question_;
    retryTimer_.stop();
    adListener_.reset();
}

std::optional<GamelevelsModel::TurnsOffer> GamelevelsModel::turnsOffer() const {
    const TurnsOffer offer{setting("turns_buy_amount"), setting("turns_buy_price")};
    if (offer.amount <= 0 || offer.price <= 0) return std::nullopt;
    return offer;
}

void GamelevelsModel::buyTurns(std::shared_ptr<LevelPlay> play, std::function<void(bool)> cb) {
    dropBuyTurns();
    if (!play) {
        if (cb) cb(false);
        return;
    }
    buyPlay_ = std::move(play);
    buyCb_ = std::move(cb);
    // No question of "0 more moves for 0": the level is lost at once.
    if (!turnsOffer()) return answerBuyTurns(false);
    askBuyTurns();
}

void GamelevelsModel::askBuyTurns() {
    // A question asked again gets a new number: once question 7 is open, a late answer to question
    // 6 no longer matches and is ignored.
    const int question = ++question_;
    QPointer<GamelevelsModel> self(this);
    BuyTurnsAnswer answer = [self, question](const QString& choice) {
        if (self && self->buyPlay_ && self->question_ == question) self->onBuyTurnsAnswer(choice);
    };
    // With no dialog set, the cancelled answer takes the same path as a player's refusal, so the
    // caller still hears false.
    if (buyTurnsDialog_)
        buyTurnsDialog_(buyturnsByAds_, std::move(answer));
    else
        answer(QStringLiteral("cancelled"));
}

void GamelevelsModel::onBuyTurnsAnswer(const QString& answer) {
    if (answer == QLatin1String("purchase"))
        purchaseTurns();
    else if (answer == QLatin1String("ad"))
        adTurns();
    else
        answerBuyTurns(false);
}

void GamelevelsModel::purchaseTurns() {
    if (!buyPlay_) return;
    // Read anew on every try: a settings answer may have withdrawn the offer meanwhile.
    const std::optional<TurnsOffer> offer = turnsOffer();
    if (!offer) return answerBuyTurns(false);
    const int amount = offer->amount;
    const int price = offer->price;
    if (EconomyCalls::current().changeCurrency(-price)) {
        // The turns, the event and the restored signal come before answerBuyTurns, because that
        // call releases buyPlay_, through which the level is read.
        ++buyturns_;
        buyPlay_->buyTurns(amount);
        const Level& level = buyPlay_->level();
        saveEvent(QStringLiteral("turns_bought"), {{"level_id", level.id},
                                                   {"difficulty", level.stars_earned},
                                                   {"turns_amount", amount},
                                                   {"price", price}});
        dispatchGameRestored();
        answerBuyTurns(true);
        return;
    }
    // The currency has said what is missing; the purchase waits for currency or a refusal.
    QPointer<GamelevelsModel> self(this);
    addPlayPurchase(QStringLiteral("turns"), amount, price, [self](bool success) {
        if (self) self->retryBuyTurns(success);
    });
}

// Success here means that another try is worthwhile, not that the turns are paid. After the delay
// purchaseTurns reads the offer again and charges, or queues a further purchase if the currency is
// still short.
void GamelevelsModel::retryBuyTurns(bool success) {
    if (!buyPlay_) return;
    if (!success) return answerBuyTurns(false);
    // dropBuyTurns stops this timer, so a play that ends during the delay is not charged.
    retryTimer_.start(RETRY_BUYTURNS_MS, [this] { purchaseTurns(); });
}

void GamelevelsModel::adTurns() {
    QPointer<GamelevelsModel> self(this);
    // No advert to show: the player hears so and is asked again, so the level never waits on
    // an answer that cannot come.
    auto askAgain = [self] {
        if (!self || !self->buyPlay_) return;
        Overlays::current().showPopupKey(
            QStringLiteral("ads_novideo"), QStringLiteral("info"),
            [self](bool) {
                if (self && self->buyPlay_) self->askBuyTurns();
            },
            {}, QStringLiteral("minigame"));
    };
    if (!EconomyCalls::current().isAdReady(QStringLiteral("bonusturns"))) return askAgain();
    // Listening starts before playAd, so an end announced inside that call is not missed. If the
    // advert does not start, the listener is dropped again below.
    adListener_ = app->sprite().listen(Hub::AD_FINISHED, [self](const display::Event& event) {
        if (!self || !self->buyPlay_) return;
        self->adListener_.reset();
        if (event.data.toMap().value(QStringLiteral("result")).toString() != QLatin1String("success"))
            return self->answerBuyTurns(false);
        // The new count reaches the dialog with the next question, since askBuyTurns passes it
        // along.
        ++self->buyturnsByAds_;
        QJsonObject fields;
        // Without a current level the event is still saved, just without the level's fields.
        if (self->currentLevel_) {
            fields.insert(QStringLiteral("level_id"), self->currentLevel_->id);
            fields.insert(QStringLiteral("difficulty"), self->currentLevel_->stars_earned);
        }
        self->saveEvent(QStringLiteral("turns_adview"), fields);
        self->buyPlay_->buyTurns(self->setting("turns_adview"));
        self->dispatchGameRestored();
        self->answerBuyTurns(true);
    });
    if (!EconomyCalls::current().playAd(QStringLiteral("bonusturns"))) {
        adListener_.reset();
        askAgain();
    }
}

void GamelevelsModel::answerBuyTurns(bool turnsAdded) {
    // The callback is moved out first because dropBuyTurns clears the member, and it runs last so
    // that it may call buyTurns again without the new offer being wiped.
    std::function<void(bool)> cb = std::move(buyCb_);
    dropBuyTurns();
    if (cb) cb(turnsAdded);
}
