#pragma once
// A tile of the gallery section: the preview of one gallery picture or video; showContent plays
// the video or opens the picture full screen with its description.
#include "contacts/DetailsTile.h"

class GalleryEntryDetails : public DetailsTile {
public:
    explicit GalleryEntryDetails(const QVariantMap& media);

    void showContent() override;
    QString previewTextureName() const override;
};
