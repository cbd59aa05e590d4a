#pragma once
// The notes tile: its badge counts the unread diary notes and its button calls for attention
// while there are any; both follow the diary model live.
#include "apps/AppTile.h"

class NoteApp : public AppTile {
public:
    NoteApp();

    // Takes the unread count from the diary model.
    void onDiaryNumberChange();

protected:
    void onBuilt() override;
};
