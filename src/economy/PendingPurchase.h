#pragma once
// A purchase that the currency did not cover when the player made it. It waits in the queue of
// Economy until the next settlement: a currency gain buys it then, a refusal drops it.
#include <QString>
#include <functional>

struct PendingPurchase {
    // "hearts" (lives), "key", "block", "bomb" (boost stocks), "turns" (extra turns in a level),
    // "skip_level" (skipping a level), "gamecategory_skip" (reaching the goal of the category the
    // story waits for); "currency" is settled without a word to its buyer.
    QString kind;
    double amount = 0; // lives, boosts or turns; 1 for a skip
    double price = 0;  // the currency to deduct, a positive number
    // The buyer's continuation: true when the purchase went through or the buyer should retry,
    // false when it failed. May be empty.
    std::function<void(bool)> cb;
    // The level play it was made for (0: none); the play's end drops it from the queue.
    int play = 0;
};
