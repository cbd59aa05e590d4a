#pragma once
// The speaker's avatar at the outer edge of a chat entry: the chat type's picture in a tinted
// ring. A tap (while the entry lets it take touches) asks the chat page to open the speaker's
// contact details; the picture follows the chat type's avatar changes.
#include "core/MainView.h"

#include <QVariantMap>

class EntryTapArea;

class ChatEntryAvatar : public MainView {
public:
    static constexpr double AVATAR_SIZE = 62;

    explicit ChatEntryAvatar(const QVariantMap& chatType, const QVariantMap& chatTypeChapter = {});
    ~ChatEntryAvatar() override;
    // Whose picture it shows and whose details a tap opens.
    const QVariantMap& chatType() const { return chatType_; }
    // The chat in which the entry stands.
    const QVariantMap& chatTypeChapter() const { return chatTypeChapter_; }
    void setTouchEvent(bool enabled = true);
    bool touchEventEnabled() const { return touchable_; }
    // The texture name shown ("avatar_" + avatar, or the placeholder when there is none).
    QString avatarTexture() const { return avatarTexture_; }
    void dispose() override;

private:
    void build();
    void release();
    QVariantMap chatType_;
    QVariantMap chatTypeChapter_;
    bool touchable_ = false;
    bool built_ = false;
    display::Sprite* picture_ = nullptr;
    EntryTapArea* tapArea_ = nullptr;
    QString avatarTexture_;
};
