#pragma once
// A tile of the media section: the preview of one media row; showContent opens it by its kind
// (picture viewer, video, audio player, a replay of the call, or the browser for a link).
#include "contacts/DetailsTile.h"

class MediaEntryDetails : public DetailsTile {
public:
    explicit MediaEntryDetails(const QVariantMap& media);

    void showContent() override;
    QString previewTextureName() const override;
};
