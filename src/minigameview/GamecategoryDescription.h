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

    display::TextField* label() const { return label_; }

private:
    DBRow* category_ = nullptr;
    display::TextField* label_ = nullptr;
};
