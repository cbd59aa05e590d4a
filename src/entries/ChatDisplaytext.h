#pragma once
// A longer story text shown in the chat as a file tile in the speaker's bubble; a tap opens the
// text full screen (a new view each time). It has no time label and its content never changes.
#include "entries/ChatEntry.h"

#include <QVariantMap>
#include <functional>

class ChatEntryAvatar;
class EntryTapArea;
class FileContainer;
namespace display {
class Image;
class TextField;
} // namespace display

class ChatDisplaytext : public ChatEntry {
public:
    ChatDisplaytext(ChatHost* parentChat, Node* node, bool sound = true, bool showArrow = true,
                    double gap = 0);

    void show() override;
    void hide() override;
    // Always false: the entry has no inactive state.
    bool inactiveEntry() const override { return false; }
    void setInactiveEntry(bool) override {}
    QVariantMap getChatType() const override { return chatType_; }
    bool arrowShown() const override { return showArrow_; }
    void dispose() override;

    // What a tap opens over the chat: the full-screen text of the node. The media area's view
    // is used when it is part of the build; a test or another build may put its own here.
    static std::function<display::DisplayObject*(Node* node)>& displaytextFactory();

    display::Sprite* bubbleGroup() const { return bubbleGroup_; }
    display::Image* bubble() const { return bubble_; }
    display::TextField* nameLabel() const { return nameLabel_; }
    FileContainer* tile() const { return tile_; }
    EntryTapArea* tapArea() const { return tapArea_; }
    ChatEntryAvatar* avatar() const { return avatar_; }

private:
    ChatHost* parentChat_ = nullptr;
    bool sound_ = true;
    bool showArrow_ = true;
    QVariantMap chatTypeChapter_;
    QVariantMap chatType_;
    bool initialized_ = false;

    void build();
    void onTap();
    bool built_ = false;
    ChatEntryAvatar* avatar_ = nullptr;
    display::Sprite* bubbleGroup_ = nullptr;
    display::Image* arrow_ = nullptr;
    display::Image* bubble_ = nullptr;
    display::TextField* nameLabel_ = nullptr;
    FileContainer* tile_ = nullptr;
    EntryTapArea* tapArea_ = nullptr;
};
