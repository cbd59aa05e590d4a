#pragma once
// A bar of three page buttons that only the settings page carries. A press on a button other
// than the current page's asks the navigation for that page and, once the navigation has gone
// there, dispatches "bottomButtonClicked" on the menu, on which the settings page hides itself.
#include "core/MainView.h"

#include <QList>

namespace display {
class Image;
}
class BottomMenuButton;

class BottomMenu : public MainView {
public:
    static inline const QString BUTTON_CLICKED = QStringLiteral("bottomButtonClicked");
    static constexpr double HEIGHT = 90;

    BottomMenu();

    void setCurrentPage(const QString& name) { currentPage_ = name; }
    QString currentPage() const { return currentPage_; }
    const QList<BottomMenuButton*>& buttons() const { return buttons_; }

private:
    void onAddedToStage();
    void onButtonClicked(BottomMenuButton* button);
    display::Image* ground_ = nullptr;
    QList<BottomMenuButton*> buttons_;
    QString currentPage_;
};
