#pragma once
// The easing curves by the names the game uses ("easeOut", "easeInOutBack", ...).
#include <QEasingCurve>
#include <QString>
#include <QStringList>

namespace anim {

// The game's default: a quadratic ease-out.
inline const QString kDefaultEasing = QStringLiteral("easeOut");

// The curve of that name; an unknown name gives the default curve and sets *ok to false.
QEasingCurve easingCurve(const QString& name, bool* ok = nullptr);
bool isEasingName(const QString& name);
QStringList easingNames();

} // namespace anim
