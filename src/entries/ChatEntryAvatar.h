#pragma once
// First form: the avatar of a chat entry. The chat entries replace it.
#include "core/MainView.h"

#include <QVariantMap>

class ChatEntryAvatar : public MainView {
public:
    explicit ChatEntryAvatar(const QVariantMap& chatType, const QVariantMap& chatTypeChapter = {})
        : chatType(chatType), chatTypeChapter(chatTypeChapter.isEmpty() ? chatType : chatTypeChapter) {}
    QVariantMap chatType;
    QVariantMap chatTypeChapter;
    void setTouchEvent(bool enabled = true) { touchable_ = enabled; }

private:
    bool touchable_ = false;
};
