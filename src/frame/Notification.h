#pragma once
// The thin banner: one line of text on a coloured strip that opens and closes by growing and
// shrinking vertically, announcing every step so that its page can move what lies below it.
#include "core/MainView.h"

namespace display {
class Image;
class TextField;
} // namespace display

class Notification : public MainView {
public:
    static inline const QString SIZE_CHANGED = QStringLiteral("notificationSizeChanged");
    static constexpr double OPEN_SECONDS = 0.6;

    Notification();

    // Ignored until the banner is built (when it joins the stage).
    void setText(const QString& text, double fontSize = 24, quint32 color = 0xFFFFFF,
                 quint32 bgColor = 0x00866A);
    void show();
    void hide();

    bool isBuilt() const { return label_ != nullptr; }
    display::TextField* label() const { return label_; }
    display::Image* background() const { return bg_; }

private:
    void build();
    void animateTo(double scaleY, bool hideAtEnd);

    display::Image* bg_ = nullptr;
    display::TextField* label_ = nullptr;
};
