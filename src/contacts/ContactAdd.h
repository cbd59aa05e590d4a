#pragma once
// The add-contact page: a numeric pad for codes, read by their length alone. Five digits are a
// theme code, nine a chapter skip code that the game server checks, eight one of the hidden test
// codes; up to four, and six, are the story's contact codes that start a waiting chapter (looked
// up 2.5 s after confirm). Seven and ten or more digits mean nothing. The page shows the pending
// contact code of the story. Made once per start and kept on the page layer.
#include "frame/Page.h"
#include "platform/anim/AnimHandle.h"
#include "platform/display/ListenerHandle.h"

namespace display {
class Image;
class TextField;
} // namespace display
class BackButton;
class MyNumberpad;

class ContactAdd : public Page {
public:
    static constexpr int THEMECODE_LENGTH = 5;
    static constexpr int TESTCODE_LENGTH = 8;
    static constexpr int SKIPCODE_LENGTH = 9;
    static constexpr double CONTACTCODE_DELAY_SECONDS = 2.5;
    static constexpr double PAD_DELAY_SECONDS = 0.3;
    static constexpr double PAD_SLIDE_SECONDS = 0.3;
    // The hidden test codes of this build.
    static inline const QString CODE_SKIPDELAYS = QStringLiteral("60498213");
    static inline const QString CODE_BGLOADRESET = QStringLiteral("74056290");
    static inline const QString CODE_RENDERSTATS = QStringLiteral("40916582");
    static inline const QString CODE_ABLAUFTEST = QStringLiteral("83605149");

    ContactAdd();

    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;
    void dispose() override;

    // The pad's report: "input" with a digit, "x", "confirm".
    void onNumpadClicked(const QString& type, const QString& value);
    QString typedText() const { return typed_; }
    // True from confirm until the code's answer is known.
    bool isChecking() const { return checking_; }

    display::TextField* nameLine() const { return name_; }
    display::TextField* codeLine() const { return code_; }
    display::TextField* inputLine() const { return text_; }
    display::TextField* promptLine() const { return prompt_; }
    MyNumberpad* numpad() const { return pad_; }
    BackButton* backButton() const { return back_; }
    // The render statistics display of the stage, while switched on.
    static display::DisplayObject* renderStats();

private:
    void build();
    void setTyped(const QString& text);
    void setPendingCode();
    void confirm();
    void checkThemecode(const QString& code);
    void checkSkipcode(const QString& code);
    void checkTestcode(const QString& code);
    void checkContactcode();
    void finishCheck();
    void toggleRenderStats();
    void onBack();

    bool built_ = false;
    bool checking_ = false;
    QString typed_;
    display::ListenerHandle backListener_;
    anim::AnimHandle padSlide_;
    anim::AnimHandle contactDelay_;
    BackButton* back_ = nullptr;
    display::TextField* name_ = nullptr;
    display::TextField* code_ = nullptr;
    display::Sprite* input_ = nullptr;
    display::TextField* prompt_ = nullptr;
    display::TextField* text_ = nullptr;
    MyNumberpad* pad_ = nullptr;
};
