#pragma once
// The story's code input: a full-screen overlay, usually over a picture, on which the player
// types an answer, on the numeric pad or (inputtype "keyboard") with the keyboard into a text
// field kept off screen while the input box shows its text. cb(node, text) once the player
// confirms a non-empty text; the overlay never judges the answer.
#include "core/MainView.h"
#include "story/Node.h"

#include <functional>

namespace display {
class Image;
class TextField;
} // namespace display
namespace ui {
class TextInput;
}
class BgloadInline;
class MyNumberpad;
class PageContent;

class CodeInput : public MainView {
public:
    static constexpr int TEXTFIELD_MAXCHARS = 200;
    static constexpr qint64 FLOWTEST_ANSWER_MS = 2000;
    static inline const QString FLOWTEST_ANSWER = QStringLiteral("12345");

    CodeInput(const Node& node, std::function<void(const Node&, const QString&)> cb);

    void show();
    void hide();
    void dispose() override;

    // The most characters that may be typed; 0 for no limit.
    int maxLength() const { return maxlength_; }
    bool isKeyboard() const { return keyboard_; }
    bool isReady() const { return ready_; }
    QString shownText() const { return shown_; }

    display::TextField* promptLine() const { return prompt_; }
    display::TextField* shownLine() const { return text_; }
    display::Sprite* inputBox() const { return inputBox_; }
    display::Image* confirmButton() const { return confirm_; }
    ui::TextInput* textField() const { return field_; }
    MyNumberpad* numpad() const { return pad_; }
    display::Image* picture() const { return picture_; }

    // What the pad reports: "input" with a digit, "x", "confirm".
    void onNumpadClicked(const QString& type, const QString& value);

private:
    void build();
    void loadPicture();
    void showPicture(const QString& textureName);
    void placeWithoutPicture();
    void setReady();
    void setShown(const QString& text);
    void onFieldChanged();
    void confirm();

    Node node_;
    std::function<void(const Node&, const QString&)> cb_;
    QString language_, image_;
    int maxlength_ = 0;
    bool keyboard_ = false;
    bool ready_ = false, confirmed_ = false, syncing_ = false;
    QString shown_;

    PageContent* body_ = nullptr;
    display::Sprite* pictureLayer_ = nullptr;
    display::Sprite* inputGroup_ = nullptr;
    display::Sprite* inputBox_ = nullptr;
    display::TextField* prompt_ = nullptr;
    display::TextField* text_ = nullptr;
    display::Image* confirm_ = nullptr;
    display::Image* picture_ = nullptr;
    ui::TextInput* field_ = nullptr;
    MyNumberpad* pad_ = nullptr;
    BgloadInline* bgload_ = nullptr;
};
