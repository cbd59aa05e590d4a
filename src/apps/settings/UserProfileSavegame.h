#pragma once
// The savegame section of the settings page: whether the device has an active savegame code on
// the game server, and the code itself on the button; a tap opens the savegame popup. It asks the
// server when built and again whenever a code generation started from the popup has ended.
#include "apps/settings/UserProfileSection.h"

class Loading;

class UserProfileSavegame : public UserProfileSection {
public:
    UserProfileSavegame();

    UserProfileButtonRounded* button() const { return button_; }
    display::TextField* description() const { return desc_; }
    Loading* loading() const { return loading_; }
    const QString& activeCode() const { return activeCode_; }

protected:
    void buildContent() override;

private:
    void requestCode();
    void layoutState();

    display::TextField* desc_ = nullptr;
    UserProfileButtonRounded* button_ = nullptr;
    Loading* loading_ = nullptr;
    // The code last received; empty until one arrives (and again after an empty one).
    QString activeCode_;
};
