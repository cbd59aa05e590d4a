#pragma once
// One page of the theme chooser: the theme's name, its portrait preview and the button that
// applies it ("onTriggered" {name: the theme's id}) or, for a theme not yet available, carries its
// price and asks whether to buy it. Buying makes it available without applying it. The page holds
// the theme model's own row, so what it changes the model sees at once.
#include "core/MainView.h"

struct Theme;
namespace display {
class Image;
class TextField;
} // namespace display
class HitArea;

class ThemechoiceEntry : public MainView {
public:
    static inline const QString ONTRIGGERED = QStringLiteral("onTriggered");
    static constexpr int THEME_PRICE = 25;

    explicit ThemechoiceEntry(Theme* theme, double height = 600);

    // Sizes the preview from the height offered to the page.
    void setPreviewHeight(double height);
    void rePosDuze(double gap);
    void checkIsAvailable();

    Theme* theme() const { return theme_; }
    display::Image* preview() const { return preview_; }
    display::TextField* title() const { return title_; }
    display::TextField* buttonLabel() const { return label_; }
    display::TextField* priceLabel() const { return price_; }
    display::Image* tick() const { return tick_; }
    HitArea* buttonArea() const { return hit_; }

private:
    void onAddedToStage();
    void buyTheme();
    void showPrice(bool on);
    QString previewTexture() const;

    Theme* theme_;
    double previewHeight_;
    display::Sprite* buttonRow_ = nullptr;
    display::Image* preview_ = nullptr;
    display::TextField* title_ = nullptr;
    display::TextField* label_ = nullptr;
    display::TextField* price_ = nullptr;
    display::Image* coin_ = nullptr;
    display::Image* tick_ = nullptr;
    display::Image* skin_ = nullptr;
    HitArea* hit_ = nullptr;
};
