#pragma once
// A member tile of the group members section: avatar, name and a dot for online (green) or
// offline (red); -1 is the player's own tile. A touch that ends on it dispatches
// "mediaEntryClicked".
#include "core/MainView.h"

#include <QVariantMap>

namespace display {
class Image;
class TextField;
} // namespace display

class GroupmembersEntryDetails : public MainView {
public:
    static inline const QString ENTRY_CLICKED = QStringLiteral("mediaEntryClicked");
    static constexpr int PLAYER = -1;
    static constexpr double SIZE = 130; // (h)

    explicit GroupmembersEntryDetails(int chatTypeId);

    display::Image* avatar() const { return avatar_; }
    display::TextField* nameLabel() const { return name_; }
    display::Image* dot() const { return dot_; }
    bool online() const { return online_; }
    int chatTypeId() const { return chatTypeId_; }
    // Empty for the player.
    const QVariantMap& chatType() const { return chatType_; }

private:
    void build();
    display::Image* avatar_ = nullptr;
    display::TextField* name_ = nullptr;
    display::Image* dot_ = nullptr;
    bool online_ = false;
    int chatTypeId_;
    QVariantMap chatType_;
};
