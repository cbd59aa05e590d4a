#pragma once
// The "media" tab of the container page, titled "PROFIL": the player's settings (sound, music,
// colour-blind mode, push messages, text speed, answer style) as toggle rows in one scrolling
// column, each choice written to the settings row at once and in effect at once; below them the
// follow-us, savegame, restart, contact, other-product and (German only) shop sections, in a
// development build the developer section, and the version label.
#include "frame/Page.h"

#include <QList>

namespace ui {
class ScrollContainer;
}
namespace display {
class TextField;
}
class UserProfileTogglebutton;
class UserProfileSection;
class UserProfileDebug;

class UserProfile : public Page {
public:
    explicit UserProfile(bool developerSection = false);

    // The scroll area gets exactly this height from the page's top.
    void setMaxHeight(double height);
    // Back to the top of the column, visible at once.
    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;
    void dispose() override;

    ui::ScrollContainer* scrollArea() const { return scroll_; }
    const QList<UserProfileTogglebutton*>& rows() const { return rows_; }
    const QList<UserProfileSection*>& sections() const { return sections_; }
    display::TextField* versionLabel() const { return version_; }
    UserProfileDebug* developerSection() const { return debug_; } // null unless placed

private:
    void onAddedToStage();
    void onToggled(const QString& setting, const QString& name);

    ui::ScrollContainer* scroll_ = nullptr;
    QList<UserProfileTogglebutton*> rows_;
    QList<UserProfileSection*> sections_;
    display::TextField* version_ = nullptr;
    UserProfileDebug* debug_ = nullptr;
    bool withDebug_ = false;
    double maxHeight_ = 0;
};
