#pragma once
// The contact's picture in the chat header; a tap opens the contact details. It follows every
// "avatarChanged" on App, since the chat type's record has its new picture by then.
#include "core/MainView.h"

#include <QVariantMap>

namespace display {
class Image;
}
class HitArea;

class ContactDetailsButton : public MainView {
public:
    static inline const QString CONTACTDETAILS_CLICKED = QStringLiteral("contactDetailsClicked");

    explicit ContactDetailsButton(const QVariantMap& chatType);

    // Shows the picture of the chat type's current avatar.
    void setAvatar();
    void playSound();

    const QVariantMap& chatType() const { return chatType_; }
    display::Image* picture() const { return picture_; }

private:
    void onAddedToStage();
    QVariantMap chatType_;
    HitArea* hitArea_ = nullptr;
    display::Image* picture_ = nullptr;
};
