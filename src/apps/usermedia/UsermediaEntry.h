#pragma once
// A tile of the phone's file app: the preview of one media row with its caption (the text of
// its `filename`) under it; a tap opens it by its kind like every media tile.
#include "contacts/MediaEntryDetails.h"

namespace display {
class TextField;
}

class UsermediaEntry : public MediaEntryDetails {
public:
    explicit UsermediaEntry(const QVariantMap& media);

    display::TextField* caption() const { return caption_; }

private:
    display::TextField* caption_ = nullptr;
};
