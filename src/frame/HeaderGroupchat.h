#pragma once
// The title block of a group chat's header: the group's name in upper case over the group's
// title line; an observation group says "Online" there. It has no online switch.
#include "core/MainView.h"

#include <QList>
#include <QVariantMap>
#include <functional>

namespace display {
class TextField;
}

class HeaderGroupchat : public MainView {
public:
    explicit HeaderGroupchat(const QVariantMap& chatType);

    void setName(const QString& name);

    const QVariantMap& chatType() const { return chatType_; }
    display::TextField* titleLabel() const { return title_; }
    display::TextField* subtitleLabel() const { return subtitle_; }

    // The group's title line: the text of "groupmembers_header" followed by the chat type's id,
    // or "" when that key has no text.
    static QString groupchatTitle(const QVariantMap& chatType);

private:
    void onAddedToStage();
    QVariantMap chatType_;
    display::TextField* title_ = nullptr;
    display::TextField* subtitle_ = nullptr;
    QList<std::function<void()>> pending_;
};
