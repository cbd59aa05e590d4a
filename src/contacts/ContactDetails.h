#pragma once
// The details of one contact above the pages: for now its name, its avatar and a back button.
// It slides in from the right when shown; hidden to the right it slides out and leaves the page
// layer by itself. The back button hands back to the hub (popContactDetails).
#include "frame/Page.h"

#include <QVariantMap>

class BackButton;
class Header;
class PageContent;
namespace display {
class Image;
class TextField;
} // namespace display

class ContactDetails : public Page {
public:
    static constexpr double SHOW_SECONDS = 0.3;
    static constexpr double SHOW_DELAY = 0.1;

    explicit ContactDetails(const QVariantMap& chatType);

    // The chat-type record the page shows.
    QVariantMap chatType;

    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;
    void dispose() override;

    BackButton* backButton() const { return backButton_; }
    display::TextField* nameLabel() const { return nameLabel_; }
    display::Image* avatar() const { return avatar_; }

private:
    void build();

    PageContent* body_ = nullptr;
    Header* header_ = nullptr;
    BackButton* backButton_ = nullptr;
    display::Image* avatar_ = nullptr;
    display::TextField* nameLabel_ = nullptr;
    bool leaving_ = false;
};
