#pragma once
// The rules of the in-game economy: the currency ("DuzE"), the lives and the boost stocks, and the
// queue of purchases that wait for currency. Every part of the game spends and earns through the
// hub's operations, which hand over to one Economy per start; a reload drops it, and with it the
// queue and its pending settlement.
#include "economy/PendingPurchase.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <memory>

class EconomyHost;

class Economy : public QObject {
public:
    // A gain settles the queue this much later, once it has been stored and announced and the
    // code that granted it has finished.
    static constexpr qint64 SETTLE_DELAY_MS = 1;

    explicit Economy(std::unique_ptr<EconomyHost> host, QObject* parent = nullptr);
    ~Economy() override;

    // Spends (negative) or grants currency; spending more than is held changes nothing, answers
    // false and, unless silent, asks the player whether to get more. A gain settles the queue
    // with success 1 ms later. The currency never goes below 0.
    bool changeCurrency(double amount, bool silent = false);
    // Spends or grants lives (whole ones; no cap at the maximum); spending more than is held
    // opens the lives overlay and answers false.
    bool changeLifes(double amount);
    // One life lost in the minigame: taken at once and reported to the server, whose answer
    // may give back lives that regenerated meanwhile.
    void lifeUsed();
    // The lives a server answer (source names its request) says regenerated since the last
    // report, its field new_life: they fill up to the maximum and never take away lives that a
    // purchase or a reward raised above it. A change is announced as "add". True when lives
    // changed; an answer without a sound count changes nothing.
    bool lifesRegenerated(const QJsonObject& answer, const QString& source);
    // Spends or grants boosts of one stock (whole ones, never below 0); false for a stock that
    // does not exist or holds too few.
    bool changeBoostAmount(const QString& type, double amount);

    void addPendingPurchase(PendingPurchase purchase);
    const QList<PendingPurchase>& pendingPurchases() const { return pending_; }
    // The first queued purchase of kind; null when none.
    const PendingPurchase* pendingPurchase(const QString& kind) const;
    // Settles what is queued now, in order, each once: with success the currency pays for
    // lives, boosts and a category skip (silently; a purchase it still cannot pay fails, a skip
    // without an open category too), other kinds hear true and retry themselves; without
    // success every buyer hears false. A "currency" purchase is dropped without an answer.
    // Purchases queued while this runs wait for the next settlement.
    void resolvePendingPurchases(bool success = true);
    // Drops, unanswered, every queued purchase made for that level play.
    void dropPurchasesOfPlay(int play);

private:
    void settle(const PendingPurchase& purchase, bool success);
    void lifeUsedAnswered(const QJsonObject& answer);
    // lifesRegenerated without the announcement.
    bool fillRegenerated(const QJsonObject& answer, const QString& source);

    std::unique_ptr<EconomyHost> host_;
    QList<PendingPurchase> pending_;
};
