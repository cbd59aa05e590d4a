#pragma once
// The content of the missing-currency question: a title and how much currency is missing, in
// the popup's own units (the popup scales its content). The popup's "Nein" and "Ja" answer it.
// When the currency overlay has nothing to offer, the body says so instead of asking, and the
// popup shows it with its one "Ok".
#include "core/MainView.h"

namespace display {
class TextField;
}
class HitArea;

class PopupDuze : public MainView {
public:
    explicit PopupDuze(double duze_needed, bool canGetMore = true);

    double duzeNeeded() const { return needed_; }
    bool canGetMore() const { return canGetMore_; }
    display::TextField* title() const { return title_; }
    display::TextField* body() const { return body_; }

    // The body's text: "duze_missing" (or "duze_missing_nooffer" when no more can be got now)
    // with the missing amount (whole, rounded up) for "%s".
    static QString missingText(double duze_needed, bool canGetMore = true);

private:
    double needed_;
    bool canGetMore_;
    HitArea* ground_ = nullptr;
    display::TextField* title_ = nullptr;
    display::TextField* body_ = nullptr;
};
