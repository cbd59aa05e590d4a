#pragma once
// The profile app: the player's name and avatar at the top, fixed; under them a scrolling
// panel with the hint to tap the avatar, the avatar choice, the status line, the player's own
// media and the block for status, favourites and mood. It slides in from the right on each
// show, scrolled to the top; its blocks stay as the player left them.
#include "frame/Page.h"
#include "platform/anim/AnimHandle.h"
#include "platform/display/ListenerHandle.h"

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display
namespace ui {
class ScrollContainer;
}
class PageContent;
class UserprofileAvatarEdit;
class UserprofileHeader;
class UserprofileMedia;
class UserprofileStatusEdit;

class Userprofile : public Page {
public:
    Userprofile();

    void show(const QString& animation = QStringLiteral("none")) override;
    // Completes the tutorial "like" when it stands at 1, then hides at once.
    void hide(const QString& direction = QStringLiteral("none")) override;
    void dispose() override;

    // Lays every block out again under the one above it.
    void positionItems();

    UserprofileHeader* header() const { return header_; }
    display::Image* avatar() const { return avatar_; }
    display::Image* avatarOutline() const { return outline_; }
    display::TextField* hint() const { return hint_; }
    display::TextField* statusLine() const { return statusLine_; }
    UserprofileAvatarEdit* avatarEdit() const { return avatarEdit_; }
    UserprofileMedia* media() const { return media_; }
    UserprofileStatusEdit* statusEdit() const { return statusEdit_; }
    ui::ScrollContainer* scrollArea() const { return scroll_; }

private:
    void build();
    void showAvatar();
    void setStatus();
    void schedulePositioning(double seconds);

    PageContent* content_ = nullptr;
    display::Sprite* layer_ = nullptr;
    display::Image* panel_ = nullptr;
    ui::ScrollContainer* scroll_ = nullptr;
    UserprofileHeader* header_ = nullptr;
    display::Image* outline_ = nullptr;
    display::Image* avatar_ = nullptr;
    display::TextField* hint_ = nullptr;
    UserprofileAvatarEdit* avatarEdit_ = nullptr;
    display::TextField* statusLine_ = nullptr;
    UserprofileMedia* media_ = nullptr;
    UserprofileStatusEdit* statusEdit_ = nullptr;
    display::Image* filler_ = nullptr;
    anim::AnimHandle pendingPositioning_;
    display::ListenerHandle bgloadListener_;
};
