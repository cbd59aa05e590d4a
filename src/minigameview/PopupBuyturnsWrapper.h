#pragma once
// The buy-turns dialog's frame: the message over "Nein" and "Ja", and under the panel, while an
// advert for turns is allowed and ready, a tile that offers them for watching it. It answers
// "purchase" ("Ja"), "cancelled" ("Nein") or "ad" (the tile), once; the level model acts on it.
#include "minigameview/MinigameDialogFrame.h"

class PopupBuyturns;

class PopupBuyturnsWrapper : public MinigameDialogFrame {
public:
    PopupBuyturnsWrapper();

    void show(PopupBuyturns* sprite, int turnsByAds, std::function<void(const QString&)> cb,
              const QString& sound = QStringLiteral("popup"));
    // The advert tile's text for that many turns: singular for 1, in capitals.
    static QString adText(int turns);
    // The tile under the panel; null while none is offered.
    display::Sprite* adTile() const { return adTile_; }

protected:
    void answered(const QString& name) override;
    bool clicks(const QString& name) const override { return name != QLatin1String("ad"); }
    void onRemoved() override { cb_ = nullptr; }

private:
    void addAdTile(int turns);

    display::Sprite* bar_ = nullptr;
    display::Sprite* adTile_ = nullptr;
    std::function<void(const QString&)> cb_;
};
