#pragma once
// A tile of the media section: the preview of one media row; showContent opens it by its kind
// (picture viewer, video, audio player, a replay of the call, or the browser for a link).
#include "contacts/DetailsTile.h"

class MediaEntryDetails : public DetailsTile {
public:
    // phoneGrid: a tile of the phone's own grids, whose audio plays at the bottom of the screen
    // over the row's background picture (a contact's audio plays without them).
    explicit MediaEntryDetails(const QVariantMap& media, bool phoneGrid = false);

    void showContent() override;
    QString previewTextureName() const override;

private:
    bool phoneGrid_ = false;
};
