#pragma once
// The wait banner at the bottom of the contact list and of a chat page while the story waits for
// the minigame: it says what is still to be collected and leads to the apps tab. It reads the
// category that is active when it is built; its owners build a new one for a new category.
#include "core/MainView.h"
#include "platform/display/ListenerHandle.h"

#include <QVariantMap>

namespace display {
class Button;
class Image;
class TextField;
} // namespace display

class NotificationWait : public MainView {
public:
    static constexpr double HEIGHT = 226; // design units, times the vertical stage scale

    NotificationWait();

    double getRealHeight() const;
    // The text for a category record (`type`, `goal`).
    static QString textFor(const QVariantMap& category);

    display::TextField* label() const { return label_; }
    display::Button* button() const { return button_; }
    const QVariantMap& category() const { return category_; }

private:
    void build();
    void updateText();
    void onPress();

    QVariantMap category_;
    display::Image* bg_ = nullptr;
    display::TextField* label_ = nullptr;
    display::Button* button_ = nullptr;
    display::ListenerHandle gameListener_;
};
