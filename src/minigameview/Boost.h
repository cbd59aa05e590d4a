#pragma once
// One button of the boost bar: the boost's picture (or the locked picture), a badge with the
// stock held, and a tap that dispatches "boostTouched" {boost: its type}. A button is unlocked when the
// tutorial row of its kind has status 1; nothing changes that later. Its stock is the row of the
// boost stock that its offer sells ("key" for eraser and shot, "bomb" for chargebonus, "block"
// for colorburst), followed on "boostHasChanged"; a missing row reads as 0.
#include "core/MainView.h"
#include "platform/display/ListenerHandle.h"

namespace display {
class Image;
class TextField;
} // namespace display

class Boost : public MainView {
public:
    static inline const QString BOOST_TOUCHED = QStringLiteral("boostTouched");
    static constexpr double SIZE = 87;
    static constexpr double BADGE = 27;

    const QString type;
    bool isActivated() const { return isActivated_; }

    // The stock row a boost of that type draws on, and what its row reads (0 without one).
    static QString stockType(const QString& boostType);
    static int stockOf(const QString& boostType);
    // The tutorial kind that unlocks it, its picture, the offer it opens and its text while armed.
    QString tutorialKind() const { return QStringLiteral("boost_") + type + QStringLiteral("_activation"); }
    QString picture() const { return picture_; }
    QString infoText() const { return infoText_; }

    void setActivated(bool on);
    void setAmount(double amount);
    void showHighlight();
    void removeHighlight();

    display::Image* boostImage() const { return image_; }
    display::TextField* badgeLabel() const { return badgeLabel_; }
    display::Image* badge() const { return badge_; }
    // The badge's text for a stock: "+" for none, the number up to 99, then "99".
    static QString badgeText(double amount);

protected:
    Boost(const QString& type, const QString& picture, const QString& infoText);
    void onBoostClicked();

private:
    void build();
    void onBoostChanged();

    QString picture_;
    QString infoText_;
    bool isActivated_ = false;
    // The stock shown; -1 until first shown.
    double currentAmount_ = -1;
    display::Sprite* face_ = nullptr;
    display::Image* image_ = nullptr;
    display::Image* badge_ = nullptr;
    display::TextField* badgeLabel_ = nullptr;
    display::ListenerHandle changeListener_;
};
