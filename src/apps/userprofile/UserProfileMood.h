#pragma once
// The mood row of the profile: its label and the chosen smiley; a tap opens a picker of fifteen
// smileys (the set follows the story variable `geschlecht`) in the middle of the overlay layer.
// A chosen smiley is stored in `user_stimmung`, closes the picker and shows in the row.
#include "core/MainView.h"

#include <QPointer>
#include <QStringList>

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display

class UserProfileMood : public MainView {
public:
    static const QStringList FEMALE_SET;
    static const QStringList MALE_SET;
    static constexpr double HEIGHT = 90; // design px

    UserProfileMood();
    ~UserProfileMood() override;

    void openPicker();
    void closePicker();
    // Stores the smiley as the mood, closes the picker and shows it.
    void chooseMood(const QString& smiley);
    // The set for the player's gender ("male" unless `geschlecht` is "female").
    static QStringList smileySet();

    display::Sprite* picker() const { return picker_; }
    display::Image* currentMood() const { return current_; }

private:
    void build();
    void showCurrentMood();

    display::TextField* label_ = nullptr;
    // Off the tree while closed; a reload may drop the overlay layer with it while open.
    QPointer<display::Sprite> picker_;
    display::Image* current_ = nullptr;
};
