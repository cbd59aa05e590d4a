#pragma once
// A full-width settings row that acts as one button: the band of a toggle row with its title at
// the left. Every tap dispatches "onTriggered" with {name}, the name given here.
#include "core/MainView.h"

namespace display {
class TextField;
}
class HitArea;

class UserProfileButton : public MainView {
public:
    static inline const QString ONTRIGGERED = QStringLiteral("onTriggered");

    explicit UserProfileButton(const QString& titleIdentifier, const QString& btnName = QString());

    HitArea* hitArea() const { return hit_; }
    const QString& btnName() const { return btnName_; }

private:
    void onAddedToStage();
    HitArea* hit_ = nullptr;
    QString titleIdentifier_, btnName_;
};
