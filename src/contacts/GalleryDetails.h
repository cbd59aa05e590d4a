#pragma once
// The "Galerie" section of the contact details: the pictures and videos of the contact's gallery
// group that the story has made available, newest first, once picture and preview are on the
// device. While the group is not completely downloaded, its missing files go to the download
// queue as one batch and the section looks again when the batch is complete.
#include "contacts/DetailsTileSection.h"

class GalleryDetails : public DetailsTileSection {
public:
    GalleryDetails();

    void loadPreviews() override;
    void setGallery();

private:
    void onFileReport(const QVariantMap& report);
    static bool bothLoaded(const DBRow& row);
};
