#pragma once
// A chat screenshot full screen, as the picture viewer shows it, with the player's own chat
// header (name, avatar, "Online") laid over the top of the screenshot. Picture and header sit
// in one group that grows, turns and shrinks together.
#include "media/PictureShow.h"

namespace display {
class TextField;
}

class PictureChatShow : public PictureShow {
public:
    PictureChatShow(const QVariantMap& pictureData, double contentWidth, double contentHeight,
                    std::function<void()> cbClose = {});

    void onPictureLoaded() override;
    void hide() override;

    // The group of screenshot and header that grows, turns and shrinks.
    display::Sprite* animateContainer() const { return animateContainer_; }
    display::Sprite* headerTexts() const { return headerTexts_; }
    display::TextField* headerTitle() const { return headerTitle_; }
    display::Image* avatar() const { return avatar_; }
    display::TextField* headerSubtitle() const { return headerSubtitle_; }

protected:
    display::DisplayObject* openingPart() const override;

private:
    void buildHeader();
    display::Sprite* animateContainer_ = nullptr;
    display::Sprite* headerTexts_ = nullptr;
    display::TextField* headerTitle_ = nullptr;
    display::Image* avatar_ = nullptr;
    display::TextField* headerSubtitle_ = nullptr;
};
