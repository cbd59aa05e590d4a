#pragma once
// The "Medien" section of the contact details: the contact's media rows shown in its profile,
// newest first. Previews still to download go to the download queue as one batch (spinner and
// counter) and the section looks again when the batch is complete; previews on the device are
// loaded into the asset store first.
#include "contacts/DetailsTileSection.h"

class MediaDetails : public DetailsTileSection {
public:
    MediaDetails();

    void loadPreviews() override;
    virtual void setMedia();

protected:
    // Only the rows marked for the contact's profile (`showinprofile` 1); the phone's own grids
    // show every row of their owner.
    void setProfileOnly(bool profileOnly) { profileOnly_ = profileOnly; }
    // The phone's own grids (the file app, the profile's media) rather than a contact's section.
    void setPhoneGrid(bool phoneGrid) { phoneGrid_ = phoneGrid; }

private:
    void onFileReport(const QVariantMap& report);
    // The download rows of the current batch.
    QList<QVariantMap> filesToBgload_;
    bool profileOnly_ = true;
    bool phoneGrid_ = false;
};
