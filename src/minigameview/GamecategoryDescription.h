#pragma once
// The title of a category entry: the text of the category's name, centred and wrapped.
#include "core/MainView.h"

class DBRow;
namespace display {
class TextField;
} // namespace display

class GamecategoryDescription : public MainView {
public:
    explicit GamecategoryDescription(DBRow* category);

    DBRow* category = nullptr;
    display::TextField* label() const { return label_; }

private:
    display::TextField* label_ = nullptr;
};
