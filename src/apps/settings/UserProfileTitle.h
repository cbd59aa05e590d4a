#pragma once
// The heading of a settings section: its text in bold, 40 px in from the left, and, for the two
// sections that lead to the maker's channels and product, a badge whose right edge stands 20 px
// from the screen's right edge. It spans the stage width.
#include "core/MainView.h"

namespace display {
class Image;
class TextField;
} // namespace display

class UserProfileTitle : public MainView {
public:
    explicit UserProfileTitle(const QString& titleIdentifier, const QString& badgeIdentifier = QString());

    display::TextField* label() const { return label_; }
    display::TextField* badgeLabel() const { return badgeLabel_; }
    display::Image* badge() const { return badge_; }

private:
    void onAddedToStage();
    display::TextField* label_ = nullptr;
    display::TextField* badgeLabel_ = nullptr;
    display::Image* badge_ = nullptr;
    QString titleIdentifier_, badgeIdentifier_;
};
