#pragma once
// One tab of the tab bar: its label, a badge right of it and a hit area a third of the stage
// wide that reaches 10 units above the tab.
#include "core/MainView.h"

namespace display {
class TextField;
}
class HitArea;
class SubheaderBadge;

class SubheaderButton : public MainView {
public:
    explicit SubheaderButton(const QString& name);

    // Sets the label, centres it, places the badge right of it and gives the hit area its place.
    void setText(const QString& text);
    void setActive(bool active);
    void setColor(quint32 activeColor, quint32 inactiveColor);
    // Empty text hides the badge; any other becomes its text and shows it.
    void setBadge(const QString& text);

    double getRealX() const { return x(); }
    double getRealWidth() const;

    // The tab's name ("chats", "apps", "media"), which its press reports.
    QString tabName() const { return name_; }
    SubheaderBadge* badge() const { return badge_; }
    bool isActive() const { return active_; }
    display::TextField* label() const { return label_; }
    HitArea* hitArea() const { return hitArea_; }

private:
    void applyLabel();
    QString name_;
    SubheaderBadge* badge_ = nullptr;
    HitArea* hitArea_ = nullptr;
    display::TextField* label_ = nullptr;
    bool active_ = false;
    quint32 activeColor_ = 0xFFFFFF, inactiveColor_ = 0x7B7B7B;
};
