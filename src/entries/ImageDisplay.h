#pragma once
// A small square picture floating over a chat at the bottom right, above the answer area; a tap
// opens the full picture (with its markers) on the full screen. Not a list entry: the chat page
// owns at most one and places it over its content.
#include "core/MainView.h"
#include "platform/anim/AnimHandle.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/ListenerHandle.h"

#include <QString>

struct Node;
class BgloadInline;
namespace display {
class Image;
class Sprite;
} // namespace display

class ImageDisplay : public MainView {
public:
    explicit ImageDisplay(Node* node);
    // The "imagedisplay" node shown; the chat page marks it when it takes the view away.
    Node* node() const { return node_; }
    // The preview picture once placed; null before and when there is none.
    display::Image* preview() const { return preview_; }

    // The record the full-screen picture gets from a tap.
    QVariantMap pictureData() const;

private:
    Node* node_ = nullptr;
    QString language_;
    QString filename_;
    QString filename_preview_;

    display::Image* bg_ = nullptr;
    display::Image* preview_ = nullptr;
    display::Sprite* bgloadSprite_ = nullptr;
    BgloadInline* bgloader_ = nullptr;

    void build();
    void startDownload(const QStringList& names);
    void loadPreview();
    void placePicture();
    void onTouch(const display::Event& event);
    anim::AnimHandle fade_;
    display::ListenerHandle touchListener_;
};
