#pragma once
// The content of the missing-currency question: a title and how much currency is missing, in
// the popup's own units (the popup scales its content). The popup's "Nein" and "Ja" answer it.
#include "core/MainView.h"

namespace display {
class TextField;
}
class HitArea;

class PopupDuze : public MainView {
public:
    explicit PopupDuze(double duze_needed);

    double duzeNeeded() const { return needed_; }
    display::TextField* title() const { return title_; }
    display::TextField* body() const { return body_; }

    // The body's text: "duze_missing" with the missing amount (whole, rounded up) for "%s".
    static QString missingText(double duze_needed);

private:
    double needed_;
    HitArea* ground_ = nullptr;
    display::TextField* title_ = nullptr;
    display::TextField* body_ = nullptr;
};
