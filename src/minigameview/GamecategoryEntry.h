#pragma once
// The percent tile of a category entry: the category's share of earned stars. The entry keeps
// it hidden and refreshes it; it takes no touches.
#include "core/MainView.h"

class DBRow;
namespace display {
class TextField;
} // namespace display

class GamecategoryEntry : public MainView {
public:
    static inline const QString ENTRY_CLICKED = QStringLiteral("levelEntryClicked");

    explicit GamecategoryEntry(DBRow* category);

    void updateCategory();
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    display::TextField* label() const { return label_; }

private:
    DBRow* category_ = nullptr;
    display::TextField* label_ = nullptr;
};
