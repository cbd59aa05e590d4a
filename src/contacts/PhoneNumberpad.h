#pragma once
// The dial page's keypad: twelve round keys in a grid of four rows (1 to 9, star, 0, hash), and
// below them the call key and the delete key. Digit keys report cb("input", digit), the call key
// cb("confirm", ""), the delete key cb("x", ""); each plays "click" first. Star and hash are part
// of the phone's face only.
#include "contacts/Numberpad.h"

namespace display {
class Button;
class Image;
} // namespace display

// One key of the keypad: face, ring and glyph; a touch that ends on it dispatches
// "phonecallButtonWriteValue" {value}.
class PhonecallButton : public MainView {
public:
    static inline const QString WRITE_VALUE = QStringLiteral("phonecallButtonWriteValue");
    static constexpr double SIZE = 130;

    explicit PhonecallButton(const QString& value);
    // "0" to "9", "star" or "hash".
    const QString value;
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
};

class PhoneNumberpad : public Numberpad {
public:
    static constexpr double CELL = 130;
    static constexpr double GAP = 35;

    explicit PhoneNumberpad(Callback cb);

    PhonecallButton* key(const QString& value) const;
    display::Button* callKey() const { return callKey_; }
    display::Sprite* deleteKey() const { return deleteKey_; }

private:
    QList<PhonecallButton*> keys_;
    display::Button* callKey_ = nullptr;
    display::Sprite* deleteKey_ = nullptr;
};
