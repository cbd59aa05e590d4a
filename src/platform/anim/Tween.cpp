#include "platform/anim/Tween.h"

#include "platform/Guard.h"

#include <QObject>
#include <cmath>
#include <limits>

namespace anim {
namespace {
// Time sums of millisecond steps do not add up exactly in binary; a microsecond is far below
// the clock's resolution and absorbs that.
constexpr double kEpsilon = 1e-6;

QEasingCurve namedCurve(const QString& name) {
    bool ok = false;
    QEasingCurve curve = easingCurve(name, &ok);
    if (!ok)
        platform::reportError(QStringLiteral("tween"), QStringLiteral("unknown easing \"%1\"").arg(name));
    return curve;
}
} // namespace

Tween::Tween(Animatable* target, double seconds, const QString& easing)
    : Tween(target, seconds, namedCurve(easing)) {}

Tween::Tween(Animatable* target, double seconds, const QEasingCurve& easing)
    : target_(target), total_(seconds > 0 ? seconds : 0), easing_(easing) {
    // A display object going away takes its tweens with it.
    if (target) setOwner(dynamic_cast<const QObject*>(target));
}

Tween::~Tween() {
    *alive_ = false;
}

void Tween::animate(const QString& property, double endValue) {
    for (Property& p : properties_) {
        if (p.name == property) {
            p.end = endValue;
            return;
        }
    }
    properties_.push_back({property, 0.0, endValue});
}

void Tween::moveTo(double x, double y) {
    animate(QStringLiteral("x"), x);
    animate(QStringLiteral("y"), y);
}

void Tween::scaleTo(double scale) {
    animate(QStringLiteral("scaleX"), scale);
    animate(QStringLiteral("scaleY"), scale);
}

void Tween::fadeTo(double alpha) {
    animate(QStringLiteral("alpha"), alpha);
}

void Tween::setDelay(double seconds) {
    if (started_) return;
    delay_ = seconds > 0 ? seconds : 0;
    current_ = -delay_;
}

void Tween::setRepeatCount(int count) {
    repeatCount_ = count < 0 ? 1 : count;
}

bool Tween::animates(const QString& property) const {
    for (const Property& p : properties_)
        if (p.name == property) return true;
    return false;
}

double Tween::endValue(const QString& property) const {
    for (const Property& p : properties_)
        if (p.name == property) return p.end;
    return std::numeric_limits<double>::quiet_NaN();
}

bool Tween::call(const std::function<void()>& fn) {
    if (fn) {
        // Copies: the call may destroy this tween and with it the callback itself.
        const std::shared_ptr<bool> alive = alive_;
        const std::function<void()> copy = fn;
        platform::guarded("tween", copy);
        if (!*alive) return false;
    }
    return !wasRemoved();
}

double Tween::timeToNextMark() const {
    if (complete_) return std::numeric_limits<double>::infinity();
    // During a delay the next mark is its end (the start values are read then), else the
    // end of the pass.
    return current_ < 0 ? -current_ : total_ - current_;
}

void Tween::advanceTime(double seconds) {
    if (complete_ || !(seconds >= 0)) return;
    const double previous = current_;
    const double rest = total_ - current_;
    const double carry = seconds > rest + kEpsilon ? seconds - rest : 0.0;
    current_ += seconds;
    if (current_ > total_ - kEpsilon)
        current_ = total_;
    else if (current_ < 0 && current_ > -kEpsilon)
        current_ = 0;
    if (current_ < 0) return; // the delay still runs
    if (inPass_ && current_ == previous) return;

    if (!started_) {
        started_ = true;
        if (target_)
            for (Property& p : properties_)
                p.start = target_->animProperty(p.name);
        if (!call(onStart)) return;
    }
    inPass_ = true;

    const double ratio = total_ > 0 ? current_ / total_ : 1.0;
    const bool backwards = reverse_ && cycle_ % 2 == 1;
    progress_ = easing_.valueForProgress(backwards ? 1.0 - ratio : ratio);
    if (target_) {
        for (const Property& p : properties_) {
            double value = p.start + (p.end - p.start) * progress_;
            // A pass ends exactly on its value, whatever the rounding of the curve.
            if (ratio >= 1.0) value = backwards ? p.start : p.end;
            if (roundToInt_) value = std::round(value);
            target_->setAnimProperty(p.name, value);
        }
    }
    if (!call(onUpdate)) return;
    if (current_ < total_) return;

    if ((repeatCount_ == 0 || repeatCount_ > 1) && total_ > 0) {
        if (repeatCount_ > 1) --repeatCount_;
        ++cycle_;
        current_ = -repeatDelay_;
        inPass_ = false;
        if (!call(onRepeat)) return;
        if (carry > 0) advanceTime(carry);
        return;
    }
    complete_ = true;
    call(onComplete);
}

} // namespace anim
