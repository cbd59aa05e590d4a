#pragma once
// The prompt in the decision panel's field: a blinking cursor followed by the invitation to
// answer, or the live-broadcast notice. It takes no taps; the panel handles them.
#include "core/MainView.h"

#include <QString>

namespace display {
class Image;
class TextField;
} // namespace display

class DecisionActive : public MainView {
public:
    DecisionActive();

    // "default", "chat_kind" (live broadcast) or "notext" (cursor only); others count as default.
    void setDisplayMode(const QString& mode = QStringLiteral("default"));
    QString displayMode() const { return mode_; }
    // Visible; the label fades in and the cursor blinks until hidden.
    void show();
    void hide(bool animation = true);

    display::Image* activeImg = nullptr;
    display::TextField* activeLabel = nullptr;

private:
    void build();
    void applyCursorColor(const QString& style);

    QString mode_ = QStringLiteral("default");
};
