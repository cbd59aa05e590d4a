#pragma once
// The developer section of the settings page ("Entwicklermodus"): a heading and five full-width
// buttons, top to bottom: unlock every level (then reload), count the active minigame category
// as reached, show the story's end, fetch the themes from the server, and show or remove the
// flow test panel. Only a development build places it.
#include "core/MainView.h"

#include <QList>

class UserProfileButton;
class UserProfileTitle;

class UserProfileDebug : public MainView {
public:
    // The buttons' text keys, which are also their names.
    static const QStringList& buttonKeys();

    UserProfileDebug();

    UserProfileTitle* heading() const { return heading_; }
    const QList<UserProfileButton*>& buttons() const { return buttons_; }
    // What the button of that name does.
    void trigger(const QString& name);

private:
    void onAddedToStage();
    UserProfileTitle* heading_ = nullptr;
    QList<UserProfileButton*> buttons_;
};
