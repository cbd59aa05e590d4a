#pragma once
// The frame every section of the settings page stands in: a heading (with its badge, if any),
// below it a full-width band, and in the band the section's content centred on the page: wrapped
// descriptions 30 px from each side, pictures, a rounded button. A section builds its content when
// it joins the display tree and calls fitBand() with the bottom of what it placed.
#include "core/MainView.h"

namespace display {
class Button;
class Image;
class TextField;
} // namespace display
class UserProfileBand;
class UserProfileButtonRounded;
class UserProfileTitle;

class UserProfileSection : public MainView {
public:
    explicit UserProfileSection(const QString& headingKey, const QString& badgeKey = QString());

    UserProfileTitle* heading() const { return heading_; }
    UserProfileBand* band() const { return band_; }
    // y + height of object, in its parent's space.
    static double bottomOf(const display::DisplayObject* object);

protected:
    virtual void buildContent() = 0;

    // In band coordinates (0 is the band's top).
    display::TextField* addDescription(const QString& text, double y, bool bold = false);
    UserProfileButtonRounded* addRoundedButton(const QString& key, double y);
    // A picture of w by h design pixels (already scaled), centred; a button when tappable.
    display::DisplayObject* addPicture(const QString& texture, double w, double h, double y, bool tappable);
    // The band grows to hold everything down to bottom, with a margin.
    void fitBand(double bottom);
    display::Sprite* content() const { return content_; }

private:
    void onAddedToStage();
    QString headingKey_, badgeKey_;
    UserProfileTitle* heading_ = nullptr;
    UserProfileBand* band_ = nullptr;
    display::Sprite* content_ = nullptr;
};
