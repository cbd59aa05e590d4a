#pragma once
// The view of one board record: a square picture of the record's side, centred on its cell, with
// the small effects of its kind (appearing, removal). The canvas makes one with create() from the
// record's kind and files it in its layer; coloured blocks, chain rocks and fires have classes of
// their own for what they do beyond that. The board keeps the state: a view only shows it.
#include "board/BoardRecord.h"
#include "platform/display/Sprite.h"

#include <functional>

namespace display {
class Image;
}
class PlayingField;
struct BoardLook;

class Block : public display::Sprite {
public:
    // A picture of texture, side by side, centred on the view's origin.
    Block(RecordKind kind, const QString& texture, double side);

    // The view of record `index` of the board; every kind has one.
    static Block* create(const PlayingField& board, int index, const BoardLook& look);

    RecordKind kind() const { return kind_; }
    double side() const { return side_; }
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden) { hidden_ = hidden; }
    // The removal effect of the kind; done(this) when it has ended (at once for a kind without
    // one). The effect stops when the view leaves the stage, and done is not called then.
    virtual void playRemove(std::function<void(Block*)> done);
    // Whether the canvas lets the removal effect run (else the view goes at once).
    static bool hasRemovalEffect(RecordKind kind);

    display::Image* image() const { return image_; }

    static constexpr double REMOVE_SECONDS = 0.3;
    static constexpr double REMOVE_SHORT_SECONDS = 0.15; // anchors and chain rocks
    static constexpr double WATER_APPEAR_DELAY = 0.6;
    static constexpr double WATER_APPEAR_SECONDS = 0.4;

protected:
    // A new picture of the texture, the view's side, centred on the view's origin.
    display::Image* makeImage(const QString& texture);
    void setImage(display::Image* image) { image_ = image; }

private:
    void onAddedToStage();
    RecordKind kind_;
    double side_;
    bool hidden_ = false;
    display::Image* image_ = nullptr;
};
