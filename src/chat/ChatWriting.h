#pragma once
// The typing indicator of a chat list: the speaker's avatar and a pen that writes, or erases
// while the contact deletes what was typed. The chat page keeps its indicators in a pool and
// binds a free one to the next node being typed.
#include "entries/ChatEntry.h"
#include "platform/display/ListenerHandle.h"
#include "platform/time/Clock.h"

#include <QPointer>
#include <QVariantMap>

class Chat;
class ChatEntryAvatar;
class Writing;
namespace display {
class Image;
class Quad;
} // namespace display

class ChatWriting : public ChatEntry {
public:
    ChatWriting(Chat* parentChat, Node* node);
    ~ChatWriting() override;

    void setNode(Node* node);
    // Free for the next node: the pen is idle.
    bool isAvailable() const;
    // Stops the pen, which makes the indicator available.
    void resetState();

    void show() override;
    // The indicator stays visible when scrolled out of view.
    void hide() override {}
    QString status() const override { return QString(); }
    void setStatus(const QString&) override {}
    bool inactiveEntry() const override { return false; }
    void setInactiveEntry(bool) override {}
    QVariantMap getChatType() const override { return chatType_; }
    bool arrowShown() const override { return true; }

    // The speaker's chat type and the pen.
    const QVariantMap& chatType() const { return chatType_; }
    Writing* writing() const { return writing_; }

private:
    void build();
    void placePen();
    // The speaker's avatar, made anew; and where it stands for the indicator's side.
    void addAvatar();
    double avatarLeft() const;
    void onWritingChanged(const QVariant& data);
    void onAvatarChanged(const QVariant& data);
    double scale() const;
    display::Image* bubble_ = nullptr;
    display::Quad* frame_ = nullptr;
    display::ListenerHandle pageListener_;
    timekeeping::Timer showTimer_;
    QVariantMap chatType_;
    QVariantMap chatTypeChapter_;
    QPointer<Chat> parentChat_;
    ChatEntryAvatar* avatar_ = nullptr;
    Writing* writing_ = nullptr;
    bool initialized_ = false;
    bool appearDelay_ = false;
    QString side_;
};
