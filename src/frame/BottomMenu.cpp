/*
 * Lays the page buttons in a row on a ground as wide as the stage and turns a press into a change
 * of page. The navigation is asked first; only when it names the wanted page as active does the
 * menu remember it and tell its listeners.
 */
#include "frame/BottomMenu.h"
#include "core/hub/Navigation.h"

#include "frame/BottomMenuButton.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"

#include <QPointer>

BottomMenu::BottomMenu() {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void BottomMenu::onAddedToStage() {
    ground_ = addChild(viewsupport::image(QStringLiteral("bottom_bg")));
    ground_->readjustSize(viewsupport::stageWidth(), HEIGHT);

    const QList<std::pair<QString, QString>> entries = {
        {QStringLiteral("ContactList"), QStringLiteral("Chat")},
        {QStringLiteral("MinigameOverview"), QStringLiteral("Spiel")},
        {QStringLiteral("Settings"), QStringLiteral("Einstellungen")},
    };
    double x = 10;
    for (const auto& [viewName, titleKey] : entries) {
        auto* button = addChild(
            new BottomMenuButton(viewName, QStringLiteral("menu_chat_icon"), viewsupport::lang(titleKey)));
        button->setPosition(x, 1);
        // Each button is as wide as its title needs, so the next place follows from the width: at
        // scale 1 an 80 wide button at 10 puts the next at 110.
        x += button->width() + 20 * viewsupport::scaleX();
        button->addEventListener(BottomMenuButton::BUTTON_CLICKED,
                                 [this, button](const display::Event&) { onButtonClicked(button); });
        buttons_.append(button);
    }
}

void BottomMenu::onButtonClicked(BottomMenuButton* button) {
    if (button->viewName() == currentPage_) return;
    // The page change may delete this menu, so the pointer is tested before any member is used
    // again.
    QPointer<BottomMenu> self(this);
    Navigation::current().addPage(button->viewName());
    // A name the navigation has no page for leaves the player, and the menu, where they were
    // (the settings page would hide itself on the event and leave the screen blank).
    if (!self || Navigation::current().activePageName() != button->viewName()) return;
    // Set before the event goes out, so listeners already read the new page.
    currentPage_ = button->viewName();
    dispatchEventWith(BUTTON_CLICKED);
}
