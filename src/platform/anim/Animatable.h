#pragma once
// What a tween can animate: named numeric properties ("x", "y", "alpha", "scaleX", ...).
// Display objects implement it; anything else can too.
#include <QString>

namespace anim {

class Animatable {
public:
    virtual ~Animatable() = default;
    virtual double animProperty(const QString& name) const = 0;
    virtual void setAnimProperty(const QString& name, double value) = 0;
};

} // namespace anim
