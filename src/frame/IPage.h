#pragma once
// The contract of every full-screen page: how it comes onto the screen and how it leaves.
// App keeps the page it shows as an IPage; the container page keeps its tab pages so too.
#include <QString>

class IPage {
public:
    virtual ~IPage() = default;
    // "fade" fades the page in; every other value shows it at once.
    virtual void show(const QString& animation = QStringLiteral("none")) = 0;
    // "left" and "right" slide it out, "fade" fades it out; every other value ends at once.
    virtual void hide(const QString& direction = QStringLiteral("none")) = 0;
    virtual void dispose() = 0;
};
