#pragma once
// One row of the contact list: the contact's picture and name, a status word while the contact
// types or waits for an answer, the latest message with its time, ticks under the player's own
// answer, and a badge while the contact has news. Everything shown is read again from the story
// at each updateState; a tap dispatches "contactListEntryClicked".
#include "core/MainView.h"
#include "platform/time/Clock.h"
#include "story/Node.h"

#include <QList>
#include <QVariantMap>

namespace display {
class Image;
class TextField;
} // namespace display
class ChatBadge;
class HitArea;

class ContactListEntry : public MainView {
public:
    static inline const QString ENTRY_CLICKED = QStringLiteral("contactListEntryClicked");
    static constexpr qint64 SHAKE_INTERVAL_MS = 4000;

    explicit ContactListEntry(const QVariantMap& chatType);
    ~ContactListEntry() override;

    // Rewrites message, status word, time, ticks and smileys and shows or hides the badge.
    void updateState();
    // The message part of updateState; the node it showed, or null.
    const Node* setLatestMessage();
    void startShake();
    void stopShake();
    void show();
    void hide();
    // Redraws picture and name when the event names this row's chat type.
    void setAvatar(const display::Event& evt);

    const QVariantMap& chatType() const { return chatType_; }
    int chatTypeId() const { return chatType_.value(QStringLiteral("id")).toInt(); }
    double rowHeight() const;

    display::Image* avatar() const { return avatar_; }
    display::TextField* nameLabel() const { return name_; }
    display::TextField* statusLabel() const { return status_; }
    display::TextField* messageLabel() const { return message_; }
    display::TextField* timeLabel() const { return time_; }
    ChatBadge* badge() const { return badge_; }
    bool ticksShown() const;

private:
    void onAddedToStage();
    void onRemovedFromStage();
    void placeAvatar();
    void layout();
    QString messageTextOf(const Node& node) const;

    HitArea* hitArea_ = nullptr;
    display::Image* avatar_ = nullptr;
    display::TextField* name_ = nullptr;
    display::TextField* status_ = nullptr;
    display::Image* speakerAvatar_ = nullptr;
    display::Image* tick1_ = nullptr;
    display::Image* tick2_ = nullptr;
    display::TextField* message_ = nullptr;
    QList<display::Image*> smileys_;
    display::TextField* time_ = nullptr;
    ChatBadge* badge_ = nullptr;
    display::Image* separator_ = nullptr;
    QVariantMap chatTypeChapter_; // the speaker of the latest group message
    double avatarOriginalScale_ = 1;
    double avatarScaleShakeTarget_ = 1.05;
    timekeeping::Timer shakeTimer_;
    bool built_ = false;
    QVariantMap chatType_;
};
