#pragma once
// What the economy's rules need of the rooms above them: the settings row they keep their values
// in, the hub's two change events, the missing-currency question and the lives overlay, the
// minigame's boost stocks and its category open for the story. The hub implements it.
#include <QString>
#include <optional>

class SettingsModel;

class EconomyHost {
public:
    virtual ~EconomyHost() = default;

    // The settings row of the current start; null while there is none.
    virtual SettingsModel* settings() const = 0;
    // "currencyHasChanged" and "lifeHasChanged" {kind} on the hub.
    virtual void currencyChanged() = 0;
    virtual void lifesChanged(const QString& kind) = 0;
    // Asks whether to get more currency for a purchase that is missing that much: "Ja" opens the
    // currency overlay, "Nein" settles the pending purchases with false.
    virtual void askForCurrency(double missing) = 0;
    // Opens the lives overlay, where the player can buy lives.
    virtual void offerLifes() = 0;
    // The amount of the boost stock of type; none when there is no such stock.
    virtual std::optional<qint64> boostAmount(const QString& type) const = 0;
    // Stores the stock's new amount and announces it.
    virtual void storeBoostAmount(const QString& type, qint64 amount) = 0;
    // Whether a minigame category is open for the story, and counting it as reached (the story
    // goes on), for a bought category skip.
    virtual bool hasActiveCategory() const = 0;
    virtual void reachActiveCategory() = 0;
};
