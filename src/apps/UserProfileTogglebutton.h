#pragma once
// One settings row of the profile page: a band with the row's title at the left and its choice
// icons at the right, the current one at full opacity. A tap on an icon makes it the current
// one and dispatches "onToggled" with {name}.
#include "core/MainView.h"

#include <QList>

namespace display {
class Image;
class TextField;
} // namespace display

class UserProfileTogglebutton : public MainView {
public:
    static inline const QString ONTOGGLE = QStringLiteral("onToggled");
    static constexpr double INACTIVE_ALPHA = 0.3;

    struct Icon {
        double width = 44;
        double height = 44;
        QString texture;
        QString name;
        int is_active = 0;
    };

    UserProfileTogglebutton(const QString& titleIdentifier, const QList<Icon>& toggleData);

    // The named icon at full opacity, every other at INACTIVE_ALPHA; no event.
    void changeTo(const QString& name);

    display::Image* iconImage(const QString& name) const;

private:
    void onAddedToStage();
    QList<display::Image*> icons_;
    QString titleIdentifier_;
    QList<Icon> toggleData_;
};
