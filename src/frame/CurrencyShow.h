#pragma once
// The currency counter of a header: the held currency beside the currency icon. The
// right-aligned variant (any direction but "left") counts to each new value with a pop of the
// number and opens the currency overlay when tapped; the left-aligned one shows each new value
// at once. A number wider than the room the counter leaves it is drawn smaller, so it stays whole
// and clear of what stands beside the counter.
#include "core/MainView.h"
#include "platform/display/ListenerHandle.h"

namespace display {
class Image;
class TextField;
} // namespace display
class HitArea;

class CurrencyShow : public MainView {
public:
    // The duration of a count, in seconds.
    static constexpr double ANIMATION_SPEED = 0.6;
    static constexpr double POP_SCALE = 2.3;
    // The counter's width in design pixels: room for ten digits at size 40, the gap, the icon.
    static constexpr double WIDTH = 203;

    // width: the design pixels the whole counter may take (a header with less room beside its
    // title gives less).
    explicit CurrencyShow(const QString& direction = QStringLiteral("right"), double width = WIDTH);

    display::TextField* currencyLabel() const { return currencyLabel_; }

    // Shows the setting `currency` ("currencyHasChanged").
    void setCurrency();
    // Taps open nothing from now on.
    void deactivateClickEvents() { clickable_ = false; }
    void playSound();

    bool isRightAligned() const { return direction_ != QLatin1String("left"); }
    display::Image* icon() const { return icon_; }

    // The count runs through this property.
    double animProperty(const QString& name) const override;
    void setAnimProperty(const QString& name, double value) override;

private:
    void build();
    void onAddedToStage();
    void onRemovedFromStage();
    double labelHome() const;
    void stopAnimations();
    void showNumber(double value);

    // The value the label shows, moved by the count, and the value it counts to.
    double currentCurrency_ = 0;
    double nextCurrency_ = 0;
    display::TextField* currencyLabel_ = nullptr;
    QString direction_;
    double width_;
    double numberRoom_ = 0; // the label's width, scaled
    bool clickable_ = true;
    bool built_ = false;
    HitArea* hitArea_ = nullptr;
    display::Image* icon_ = nullptr;
    display::ListenerHandle currencyListener_;
    display::ListenerHandle touchListener_;
};
