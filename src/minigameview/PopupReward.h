#pragma once
// The content of the category reward popup: the title "hack_success_popup" and the granted
// reward's icon with its amount beside it. The shared popup frames it with its OK button.
#include "core/MainView.h"

namespace display {
class Image;
class TextField;
} // namespace display

class PopupReward : public MainView {
public:
    static constexpr double WIDTH = 440;

    PopupReward(const QString& rewardType, double rewardAmount);

    // The icon of a reward kind and its size in design units; "trans_white" at 0 by 0 for a kind
    // that has none.
    struct Icon {
        QString name;
        double width;
        double height;
    };
    static Icon iconFor(const QString& rewardType);

    display::TextField* title() const { return title_; }
    display::Image* icon() const { return icon_; }
    display::TextField* amount() const { return amount_; }

private:
    void build();

    QString rewardType_;
    double rewardAmount_ = 0;
    display::TextField* title_ = nullptr;
    display::Image* icon_ = nullptr;
    display::TextField* amount_ = nullptr;
};
