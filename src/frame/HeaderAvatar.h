#pragma once
// The title block of a one-to-one chat's header: the contact's name in upper case and a
// subtitle saying whether the contact is online (or that the chat is an observation).
#include "core/MainView.h"

#include <QList>
#include <QVariantMap>
#include <functional>

namespace display {
class TextField;
}

class HeaderAvatar : public MainView {
public:
    explicit HeaderAvatar(const QVariantMap& chatType);

    // name is a text key (a chat type's `name`).
    void setName(const QString& name);
    void isOnline(bool online);

    const QVariantMap& chatType() const { return chatType_; }
    display::TextField* titleLabel() const { return title_; }
    display::TextField* subtitleLabel() const { return subtitle_; }

private:
    void onAddedToStage();
    QVariantMap chatType_;
    display::TextField* title_ = nullptr;
    display::TextField* subtitle_ = nullptr;
    // Calls made before the block is built, applied in their order when it is.
    QList<std::function<void()>> pending_;
};
