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

    display::Sprite* animateContainer = nullptr;
    display::Sprite* headerTexts = nullptr;
    display::TextField* headerTitle = nullptr;
    display::Image* avatar = nullptr;
    display::TextField* headerSubtitle = nullptr;

protected:
    display::DisplayObject* openingPart() const override;

private:
    void buildHeader();
};
