#pragma once
// The profile page: in two steps the player picks a gender and types a first name. When both are
// in, the page stores them (the story variable "geschlecht", the settings "username" and
// "genderchoice"), reports the gender to the server and hands back to App::loadFirstPage, which
// puts the next first page in its place. Each showing starts at the gender step.
#include "frame/Page.h"

#include <QString>

class Loading;
class PageContent;
namespace display {
class Button;
class Image;
class Sprite;
class TextField;
} // namespace display
namespace ui {
class TextInput;
}

class GenderChoice : public Page {
public:
    static constexpr double STEP_SECONDS = 0.4;
    static constexpr double BORDER_SECONDS = 0.3;
    static constexpr int MAX_NAME_CHARS = 20;

    GenderChoice();

    // Confirmed in the first step: "male" or "female"; empty until then.
    QString chosenGender() const { return chosenGender_; }
    // Confirmed in the second step.
    QString chosenUsername() const { return chosenUsername_; }
    // The setting "username" when the page was built ("null" for none).
    QString latestUsername() const { return latestUsername_; }

    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;
    void dispose() override;

    void gotoGender();
    void gotoUsername();
    // "gender" or "username": the step shown last.
    QString step() const { return step_; }
    // The tile marked now: "male" or "female".
    QString choice() const { return choice_; }
    void choose(const QString& gender);

    // The whole name in lower case, then its first character in upper case.
    static QString formatUsername(const QString& name);

    display::Sprite* genderPane() const { return genderPane_; }
    display::Sprite* usernamePane() const { return usernamePane_; }
    display::Image* tile(const QString& gender) const;
    display::Image* choiceBorder() const { return border_; }
    display::TextField* choiceLabel() const { return choiceLabel_; }
    display::Button* weiterButton() const { return weiter_; }
    display::Button* fertigButton() const { return fertig_; }
    ui::TextInput* nameInput() const { return input_; }
    Loading* spinner() const { return spinner_; }
    // The indicator of step 0 (gender) or 1 (name): its "on" image.
    display::Image* indicatorOn(int step) const;
    display::Sprite* indicator(int step) const;

private:
    void build();
    void buildGenderPane(double width, double height, double sy);
    void buildUsernamePane(double width, double height, double sy);
    void buildIndicators(double width, double height, double sy);
    void moveTo(display::Sprite* in, display::Sprite* out, double outX, const std::function<void()>& done);
    void confirmUsername();
    void onUsernameChosen(const QString& name);
    void finishChoices();
    bool usernameAllowed(const QString& name) const;

    QString chosenGender_;
    QString chosenUsername_;
    QString latestUsername_;
    PageContent* body_ = nullptr;
    display::Sprite* genderPane_ = nullptr;
    display::Sprite* usernamePane_ = nullptr;
    display::Image* male_ = nullptr;
    display::Image* female_ = nullptr;
    display::Image* border_ = nullptr;
    display::TextField* choiceLabel_ = nullptr;
    display::Button* weiter_ = nullptr;
    display::Button* fertig_ = nullptr;
    ui::TextInput* input_ = nullptr;
    Loading* spinner_ = nullptr;
    display::Sprite* indicators_[2] = {nullptr, nullptr};
    display::Image* indicatorOn_[2] = {nullptr, nullptr};
    QString step_ = QStringLiteral("gender");
    QString choice_ = QStringLiteral("male");
    bool finishing_ = false;
};
