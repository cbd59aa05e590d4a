#pragma once
// The settings page of the bottom-menu layout: background, a header with the title and the
// bottom menu. A press on a menu button hides the page; the menu opens that button's page. A
// development build adds its menu: a button that sends the testers' log (onSendLog).
#include "frame/Page.h"

#include "platform/display/EventDispatcher.h"
#include "platform/display/ListenerHandle.h"

class BottomMenu;
class Header;
class PageContent;
namespace display {
class Button;
class TextField;
} // namespace display

class Settings : public Page {
public:
    static inline const QString PAGE_NAME = QStringLiteral("Settings");

    explicit Settings(bool developmentMenu = false);

    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;

    Header* header() const { return header_; }
    BottomMenu* bottomMenu() const { return bottomMenu_; }
    display::TextField* title() const { return title_; }
    // Where the page's own content goes: from 11 units above the header's bottom edge.
    display::Sprite* content() const { return content_; }

    // The development menu's upload of the testers' log, through the hub.
    void onSendLog();
    display::Button* sendLogButton() const { return sendLog_; } // null without the menu

    void dispose() override;

private:
    void build();

    PageContent* body_ = nullptr;
    Header* header_ = nullptr;
    display::TextField* title_ = nullptr;
    display::Sprite* content_ = nullptr;
    BottomMenu* bottomMenu_ = nullptr;
    display::Button* sendLog_ = nullptr;
    bool developmentMenu_ = false;
    display::ListenerHandle menuListener_;
};
