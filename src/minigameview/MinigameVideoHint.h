#pragma once
// The level-skip button at the foot of the game screen: an icon above one line of text, the
// whole of it one tap, which dispatches "videohintButtonClicked". The game screen runs the skip.
#include "core/MainView.h"

class MinigameVideoHint : public MainView {
public:
    static inline const QString BUTTON_CLICKED = QStringLiteral("videohintButtonClicked");
    static constexpr double ICON = 76;

    MinigameVideoHint();

private:
    void build();
};
