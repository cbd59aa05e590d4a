#pragma once
// One goal counter of the goals bar: the goal's icon, "count / amount" under it, and a tick that
// grows in over the icon once the goal is reached. The target count (what has been counted) is
// set at once; the count shown runs up to it in 0.2 s. In "game" mode it is drawn at the stage's
// vertical scale, in "popup" mode at 1 (the start dialog scales its content as a whole).
#include "core/MainView.h"
#include "minigame/Level.h"

#include <QColor>

namespace display {
class Image;
class TextField;
} // namespace display
class QuadSection;

class GameGoal : public MainView {
public:
    static constexpr double ICON = 56;
    static constexpr double PIE = 77;
    static constexpr double TICK = 76;
    static constexpr double COUNT_SECONDS = 0.2;

    explicit GameGoal(const Level::Goal& goal, const QString& type = QStringLiteral("game"));

    const Level::Goal gameGoal;

    void setAmount(double amount);
    void addAmount(double amount) { setAmount(nextAmount_ + amount); }
    void incrAmount() { addAmount(1); }
    double nextAmount() const { return nextAmount_; }
    // The target count has reached the goal's amount (the count shown plays no part).
    bool isGoalReached() const { return gameGoal.amount <= nextAmount_; }

    // The icon of a goal: the marked block picture of its colour, or its kind's picture.
    static QString iconFor(const QString& kind, quint32 color);
    // The tint of the tick and the pie: white for the special kinds, else the goal's colour.
    static QRgb tintFor(const Level::Goal& goal);

    display::Image* icon() const { return icon_; }
    display::TextField* label() const { return label_; }
    display::Image* tick() const { return tick_; }
    QuadSection* pie() const { return pie_; }

    double animProperty(const QString& name) const override;
    void setAnimProperty(const QString& name, double value) override;

private:
    void build();
    void animateCount();
    void showCount();
    void showReached();
    void stopAnimations();

    QString type_;
    double scale_ = 1;
    double nextAmount_ = 0;
    // The count shown; runs towards the target.
    double currentAmount_ = 0;
    bool built_ = false;
    bool finished_ = false;
    display::Image* icon_ = nullptr;
    display::TextField* label_ = nullptr;
    display::Image* tick_ = nullptr;
    QuadSection* pie_ = nullptr;
};
