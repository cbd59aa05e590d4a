#pragma once
// The group members section of a group chat's details: a tile for each member, online members
// first, then the player, then the offline members. A member's tile dispatches "show_chattype"
// with its chat type; the player's tile opens the player's profile app.
#include "core/MainView.h"

#include <QList>
#include <QVariantMap>

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display
class GroupmembersEntryDetails;

class GroupmembersDetails : public MainView {
public:
    static inline const QString SHOW_CHATTYPE = QStringLiteral("show_chattype");

    GroupmembersDetails();

    void setChatType(const QVariantMap& chatType);
    void positionItems();
    void unloadContent();

    QList<GroupmembersEntryDetails*> tiles() const;
    display::Sprite* tileContainer() const { return container_; }

private:
    void build();
    void onTileClicked(GroupmembersEntryDetails* tile);
    display::TextField* title_ = nullptr;
    display::TextField* subtitle_ = nullptr;
    display::Sprite* container_ = nullptr;
    display::Image* divider_ = nullptr;
    QVariantMap chatType_;
};
