#pragma once
// The defence screen: over a dark veil a picture and one button ("abwehren") with a countdown
// under its label. A tap on the button and the end of the countdown both end it the same way,
// cb(node), once; the screen stores nothing. A picture found nowhere ends it at once.
#include "core/MainView.h"
#include "story/Node.h"

#include <functional>

namespace display {
class Image;
class TextField;
} // namespace display
class BgloadInline;
class CountdownTimer;

class Abwehrscreen : public MainView {
public:
    Abwehrscreen(const Node& node, std::function<void(const Node&)> cb);
    ~Abwehrscreen() override;

    void dispose() override;

    display::Image* picture() const { return picture_; }
    display::Sprite* button() const { return button_; }
    display::TextField* countdownLine() const { return countdownLine_; }
    bool hasEnded() const { return ended_; }
    // The file the picture was found in, or the texture name it was loaded under.
    QString pictureName() const { return pictureName_; }

private:
    void build();
    void searchPicture();
    void layout(const QString& textureName);
    void startCountdown();
    void stopCountdown();
    void end();

    Node node_;
    std::function<void(const Node&)> cb_;
    QString language_, pictureName_;
    bool ended_ = false;
    CountdownTimer* countdown_ = nullptr;
    display::Image* picture_ = nullptr;
    display::Sprite* button_ = nullptr;
    display::TextField* countdownLine_ = nullptr;
    BgloadInline* bgload_ = nullptr;
};
