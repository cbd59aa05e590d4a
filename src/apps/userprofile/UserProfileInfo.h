#pragma once
// One labelled input row of the profile (status, favourite film, favourite music): the label on
// the left, a one-line input of at most 200 characters on the right. The enter key and the loss
// of focus dispatch "onSubmit" with {value}: the text exactly as typed.
#include "core/MainView.h"

namespace display {
class TextField;
}
namespace ui {
class TextInput;
}

class UserProfileInfo : public MainView {
public:
    static inline const QString ONSUBMIT = QStringLiteral("onSubmit");
    static constexpr int MAX_CHARS = 200;
    static constexpr double HEIGHT = 90; // design px

    UserProfileInfo(const QString& titleIdentifier, const QString& promptIdentifier,
                    const QString& initialValue);

    ui::TextInput* input() const { return input_; }
    display::TextField* label() const { return label_; }

    // The row's ground that the profile's rows share: the background band with a line above and below.
    static void addGround(MainView* row, double height);

private:
    void build();
    void submit();

    display::TextField* label_ = nullptr;
    ui::TextInput* input_ = nullptr;
    QString titleIdentifier_, promptIdentifier_, initialValue_;
};
