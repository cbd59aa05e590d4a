#pragma once
// The collapsible avatar grid of the profile: twenty pictures, four to a row. It opens by
// growing its height and then fading in, and closes the other way round, announcing its height
// on every frame so that the profile below moves with it. A tap on a picture stores it in the
// story variable `user_avatar` and closes the grid.
#include "core/MainView.h"

#include <QStringList>
#include <functional>

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display

class UserprofileAvatarEdit : public MainView {
public:
    static inline const QString AVATAR_CLICKED = QStringLiteral("avataruser_clicked");
    static inline const QString HEIGHT_CHANGED = QStringLiteral("avataruser_heightchanged");
    static const QStringList avatars;

    UserprofileAvatarEdit();

    void show();
    void hide();
    void positionItems();
    void setClickable(bool clickable) { is_clickable_ = clickable; }
    // Makes the tiles unless they exist.
    void setAvatars();
    // Chooses the avatar of that name, as a tap on its tile does.
    void choose(const QString& name);

    display::Sprite* tileContainer() const { return tiles_; }

private:
    void build();
    // The opening and closing: one property, then the other, announcing the height each frame.
    void tweenBoth(const QString& first, double firstTo, double firstSeconds, const QString& second,
                   double secondTo, double secondSeconds, std::function<void()> done);

    display::TextField* title_ = nullptr;
    display::Sprite* tiles_ = nullptr;
    display::Image* separator_ = nullptr;
    bool is_clickable_ = true;
    QString currentAvatarChoice_;
};
