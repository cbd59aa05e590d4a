#pragma once
// Moves named properties of a target from their values at the start to end values over a time,
// shaped by an easing curve. Times are in seconds.
//
// Lifetime: a tween never outlives its target safely on its own, so it has an owner (see
// Advanceable::setOwner) whose destruction removes it from its juggler. When the target is a
// QObject (every display object is) the target is the owner by default; a target that is not
// a QObject needs an owner given, or must outlive the tween. A tween may be removed or
// destroyed by any of its own callbacks; it then stops at once.
#include "platform/anim/Advanceable.h"
#include "platform/anim/Animatable.h"
#include "platform/anim/Easing.h"

#include <QEasingCurve>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace anim {

class Tween : public Advanceable {
public:
    Tween(Animatable* target, double seconds, const QString& easing = kDefaultEasing);
    Tween(Animatable* target, double seconds, const QEasingCurve& easing);
    ~Tween() override;

    // The start value of each property is read from the target when the tween starts (after
    // its delay), so a tween queued behind another starts where that one ended.
    void animate(const QString& property, double endValue);
    void moveTo(double x, double y); // "x" and "y"
    void scaleTo(double scale);      // "scaleX" and "scaleY"
    void fadeTo(double alpha);       // "alpha"

    // Seconds before the first pass starts; only before the tween has started.
    void setDelay(double seconds);
    double delay() const { return delay_; }
    // Passes still to run, the current one included: 1 by default, 0 for ever. A tween of no
    // length runs one pass.
    void setRepeatCount(int count);
    int repeatCount() const { return repeatCount_; }
    // Seconds of pause between two passes.
    void setRepeatDelay(double seconds) { repeatDelay_ = seconds > 0 ? seconds : 0; }
    double repeatDelay() const { return repeatDelay_; }
    // Every second pass runs backwards (there and back).
    void setReverse(bool reverse) { reverse_ = reverse; }
    bool reverse() const { return reverse_; }
    // Property values are rounded to whole numbers.
    void setRoundToInt(bool round) { roundToInt_ = round; }
    bool roundToInt() const { return roundToInt_; }

    // Called once when the first pass starts, after every update, at the start of each further
    // pass, and once when the last pass has ended. Errors they throw are reported, not raised.
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onRepeat;
    std::function<void()> onComplete;

    Animatable* target() const { return target_; }
    const Animatable* tweenTarget() const override { return target_; }
    const QEasingCurve& easing() const { return easing_; }
    bool animates(const QString& property) const;
    // NaN when the property is not animated.
    double endValue(const QString& property) const;

    bool isComplete() const override { return complete_; }
    // Seconds into the current pass (0 during a delay) and the length of one pass.
    double currentTime() const { return current_ > 0 ? current_ : 0; }
    double totalTime() const { return total_; }
    // The eased progress of the current pass, from 0 to 1 (beyond for back and elastic curves).
    double progress() const { return progress_; }

    void advanceTime(double seconds) override;
    double timeToNextMark() const override;

private:
    struct Property {
        QString name;
        double start;
        double end;
    };
    // Runs a callback; false when it removed or destroyed this tween.
    bool call(const std::function<void()>& fn);

    Animatable* target_;
    double total_;
    QEasingCurve easing_;
    std::vector<Property> properties_;
    double delay_ = 0;
    double current_ = 0; // negative while a delay runs
    double repeatDelay_ = 0;
    double progress_ = 0;
    int repeatCount_ = 1;
    int cycle_ = 0;
    bool reverse_ = false;
    bool roundToInt_ = false;
    bool started_ = false;
    bool inPass_ = false;
    bool complete_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace anim
