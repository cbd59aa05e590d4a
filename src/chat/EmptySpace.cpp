#include "chat/EmptySpace.h"

#include "core/MyAssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

EmptySpace::EmptySpace(double w, double h) : ChatEntry(QStringLiteral("emptyspace")), w_(w), h_(h) {
    // Sized at once, so that a list can lay it out before it reaches the stage.
    build();
    addEventListener(ADDED, [this](const display::Event& e) {
        if (e.target == this) build();
    });
}

void EmptySpace::build() {
    if (!bg_) {
        bg_ = MyAssetManager::getInstance()->getTextureAsImage(QStringLiteral("bg_chat"));
        if (bg_) {
            bg_->readjustSize(w_, h_);
            addChild(bg_);
        } else {
            // Without the texture a plain quad keeps the room all the same.
            addChild(new display::Quad(w_, h_, Qt::transparent));
        }
    }
    if (bg_) bg_->setPosition(0, 0);
    setTouchable(false);
    setVisible(false);
}

void EmptySpace::show() {
    status_ = STATUS_SHOWN;
}

void EmptySpace::hide() {
    status_ = STATUS_HIDDEN;
    setAlpha(0);
    setTouchable(false);
    setVisible(false);
}
