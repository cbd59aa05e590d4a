#pragma once
// The tab bar under the container page's header: "CHATS", "APPS" and "PROFIL", the active one
// marked by its colours and a sliding underline, each press reported with the tab's name. A
// badge on the chats tab says that the active contact has news, on the apps tab that a minigame
// category waits to be played.
#include "core/MainView.h"

#include "platform/display/EventDispatcher.h"
#include "platform/display/ListenerHandle.h"

#include <QList>
#include <utility>

namespace display {
class Image;
}
class SubheaderButton;

class Subheader : public MainView {
public:
    static constexpr double HEADER_HEIGHT = 90;
    static inline const QString MENUBUTTON_CLICKED = QStringLiteral("menuButtonClicked");
    static constexpr double LINE_SECONDS = 0.2;

    Subheader();

    // Makes the named tab the active one, in the theme's colours, and moves the underline to it.
    void setButtonActive(const QString& name);

    SubheaderButton* btnChats() const { return btnChats_; }
    SubheaderButton* btnApps() const { return btnApps_; }
    SubheaderButton* btnMedia() const { return btnMedia_; }
    display::Image* ground() const { return ground_; }
    display::Image* underline() const { return line_; }

private:
    void onAddedToStage();
    void onRemovedFromStage();
    void onTabTouched(SubheaderButton* tab);
    void activate(SubheaderButton* tab);
    void moveLine(SubheaderButton* tab);
    void applyThemeColors();
    void applyContactRule();

    SubheaderButton* btnChats_ = nullptr;
    SubheaderButton* btnApps_ = nullptr;
    SubheaderButton* btnMedia_ = nullptr;
    display::Image* ground_ = nullptr;
    display::Image* line_ = nullptr;
    QList<SubheaderButton*> tabs_;
    display::ListenerGroup modelListeners_;
    QString chatsBadgeText_; // what the chats badge held last, shown again after a category
};
