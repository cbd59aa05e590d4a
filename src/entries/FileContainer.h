#pragma once
// The file tile of a node: its preview picture (or the sticker itself) with an optional lock laid
// over it. The picture and display-text entries show it at 70 %.
#include "core/MainView.h"

struct Node;
namespace display {
class Image;
}

class FileContainer : public MainView {
public:
    static constexpr double TILE_WIDTH = 168;
    static constexpr double TILE_HEIGHT = 211;
    static constexpr double STICKER_SIZE = 150;

    explicit FileContainer(Node* node);
    ~FileContainer() override;
    display::Image* bg() const { return bg_; } // the tile's picture
    display::Image* fg() const { return fg_; } // the lock, when there is one
    // The texture the tile shows (the default tile when the named one is missing).
    QString shownTexture() const { return shown_; }

private:
    void build();
    Node* node_ = nullptr;
    display::Image* bg_ = nullptr;
    display::Image* fg_ = nullptr;
    bool built_ = false;
    QString shown_;
};
