/*
 * Turns easing names into Qt curves by scanning one constant table. Lookup, name check and listing
 * all read that table, so a row added there reaches all three at once. A name without a row is no
 * error here: the caller still gets a usable curve and learns of the miss only through the flag.
 */
#include "platform/anim/Easing.h"

#include <array>
#include <utility>

namespace anim {
namespace {

// The table's extent is written out by hand: too many rows do not compile, but a slot left over
// would hold a null name.
struct Named {
    const char* name;
    QEasingCurve::Type type;
};

// The one mapping from the game's names to Qt's curves. The plain names are quadratic.
constexpr std::array<Named, 26> kEasings{{
    {"linear", QEasingCurve::Linear},
    {"easeIn", QEasingCurve::InQuad},
    {"easeOut", QEasingCurve::OutQuad},
    {"easeInOut", QEasingCurve::InOutQuad},
    {"easeOutIn", QEasingCurve::OutInQuad},
    {"easeInCubic", QEasingCurve::InCubic},
    {"easeOutCubic", QEasingCurve::OutCubic},
    {"easeInOutCubic", QEasingCurve::InOutCubic},
    {"easeInQuart", QEasingCurve::InQuart},
    {"easeOutQuart", QEasingCurve::OutQuart},
    {"easeInOutQuart", QEasingCurve::InOutQuart},
    {"easeInSine", QEasingCurve::InSine},
    {"easeOutSine", QEasingCurve::OutSine},
    {"easeInOutSine", QEasingCurve::InOutSine},
    {"easeInBack", QEasingCurve::InBack},
    {"easeOutBack", QEasingCurve::OutBack},
    {"easeInOutBack", QEasingCurve::InOutBack},
    {"easeOutInBack", QEasingCurve::OutInBack},
    {"easeInElastic", QEasingCurve::InElastic},
    {"easeOutElastic", QEasingCurve::OutElastic},
    {"easeInOutElastic", QEasingCurve::InOutElastic},
    {"easeOutInElastic", QEasingCurve::OutInElastic},
    {"easeInBounce", QEasingCurve::InBounce},
    {"easeOutBounce", QEasingCurve::OutBounce},
    {"easeInOutBounce", QEasingCurve::InOutBounce},
    {"easeOutInBounce", QEasingCurve::OutInBounce},
}};

// Compares the whole name, case included, so "easeout" finds nothing.
const Named* find(const QString& name) {
    for (const Named& e : kEasings)
        if (name == QLatin1String(e.name)) return &e;
    return nullptr;
}

} // namespace

QEasingCurve easingCurve(const QString& name, bool* ok) {
    const Named* e = find(name);
    if (ok) *ok = e != nullptr;
    // The fallback type is written here a second time and must stay the one listed for
    // kDefaultEasing.
    return QEasingCurve(e ? e->type : QEasingCurve::OutQuad);
}

bool isEasingName(const QString& name) {
    return find(name) != nullptr;
}

QStringList easingNames() {
    QStringList names;
    for (const Named& e : kEasings)
        names << QString::fromLatin1(e.name);
    return names;
}

} // namespace anim
