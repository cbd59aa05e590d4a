#pragma once
// The two-row numeric pad of the add-contact page and of the story's code input: "1" to "5" and
// delete above, "6" to "9", "0" and confirm below. Keys report cb("input", digit), cb("x", "")
// and cb("confirm", "").
#include "contacts/Numberpad.h"

#include <QMap>

class MyNumberpad : public Numberpad {
public:
    static constexpr double KEY = 100;
    static constexpr double GAP = 3;

    explicit MyNumberpad(Callback cb);

    // The key of that name ("0" to "9", "x", "confirm"), for the tests.
    display::DisplayObject* key(const QString& name) const;

private:
    QMap<QString, display::DisplayObject*> keys_;
};
