#pragma once
// The send icon at the right end of the decision panel's field: the theme's send picture, or a
// recording mark while a chapter plays as a live broadcast. It takes no taps.
#include "core/MainView.h"

#include <QString>

namespace display {
class Image;
}

class DecisionSendbutton : public MainView {
public:
    DecisionSendbutton();

    // "chat_kind" shows the recording mark; every other mode the send picture.
    void setDisplayMode(const QString& mode = QStringLiteral("default"));
    QString displayMode() const { return mode_; }

private:
    display::Image* icon_send_ = nullptr;
    QString mode_;
};
