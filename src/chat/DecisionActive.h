#pragma once
// The prompt in the decision panel's field: the invitation to answer, or the live-broadcast
// notice. It draws no cursor: the field cannot be typed into (a tap opens the answers), and
// where a name or an answer is typed the text input shows its own caret while it has the focus.
// It takes no taps; the panel handles them.
#include "core/MainView.h"

#include <QString>

namespace display {
class TextField;
} // namespace display

class DecisionActive : public MainView {
public:
    DecisionActive();

    // "default", "chat_kind" (live broadcast) or "notext" (nothing, while the text input shows);
    // others count as default.
    void setDisplayMode(const QString& mode = QStringLiteral("default"));
    QString displayMode() const { return mode_; }
    // Visible; the label fades in.
    void show();
    void hide(bool animation = true);

    display::TextField* activeLabel() const { return activeLabel_; }

private:
    display::TextField* activeLabel_ = nullptr;
    void build();

    QString mode_ = QStringLiteral("default");
};
