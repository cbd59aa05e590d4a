#pragma once
// The scrolling list of a chat's entries. (First form: the answers the entries ask.)
#include "platform/ui/ScrollContainer.h"

class ChatList : public ui::ScrollContainer {
public:
    // Whether the list has scrolled since last asked; asking clears the flag.
    bool getHasScrolled() {
        const bool was = hasScrolled_;
        hasScrolled_ = false;
        return was;
    }
    // Whether the content is higher than the view, so that the list can move.
    bool getCanScroll() const { return false; }

protected:
    bool hasScrolled_ = false;
};
