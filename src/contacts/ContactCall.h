#pragma once
// The dial page: whom the story wants called, the typed number and the phone keypad. Only the
// number stored in the setting "activationcode_call" connects, to the last "anruf" node that
// carries it; the end of that call clears the pending number, opens the contact's chat and moves
// the story on past the call, once. Made once per start and kept on the page layer.
#include "frame/Page.h"
#include "platform/anim/AnimHandle.h"
#include "platform/display/ListenerHandle.h"
#include "story/Node.h"

namespace display {
class Image;
class TextField;
} // namespace display
class BackButton;
class Header;
class PhoneNumberpad;

class ContactCall : public Page {
public:
    static constexpr double DIAL_DELAY_SECONDS = 0.5;
    static constexpr qint64 FLOWTEST_DIAL_MS = 50;

    ContactCall();

    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;
    void dispose() override;

    // The pad's report: "input" with a digit, "x", "confirm".
    void onNumpadClicked(const QString& type, const QString& value);
    QString typedNumber() const { return typed_; }

    display::TextField* calleeLine() const { return callee_; }
    display::TextField* numberLine() const { return number_; }
    display::TextField* promptLine() const { return prompt_; }
    PhoneNumberpad* numpad() const { return pad_; }
    BackButton* backButton() const { return back_; }

private:
    void build();
    void setTyped(const QString& text);
    void setCurrentInfo();
    void onStartCall();
    void onPhoneCallFinished(const Node& node);
    void onGoBack();
    void layoutBelowCallee();

    bool built_ = false;
    QString typed_;
    display::ListenerHandle backListener_;
    display::ListenerHandle callListener_;
    anim::AnimHandle dialDelay_;
    Header* header_ = nullptr;
    BackButton* back_ = nullptr;
    display::TextField* callee_ = nullptr;
    display::Sprite* input_ = nullptr;
    display::TextField* prompt_ = nullptr;
    display::TextField* number_ = nullptr;
    PhoneNumberpad* pad_ = nullptr;
};
