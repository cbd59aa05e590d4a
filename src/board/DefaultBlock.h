#pragma once
// A coloured block or a wildcard: its picture and, above it, the lighter picture of its selected
// look, which comes up when the block joins a chain and goes when it leaves it. With the
// colour-blind switch on a coloured block shows the marked variant of its pictures ("_c").
#include "board/Block.h"
#include "board/BlockKind.h"
#include "board/BoardLook.h"

class DefaultBlock : public Block {
public:
    DefaultBlock(const BlockKind& kind, bool isWildcard, double side, const BoardLook& look,
                 bool hidden = false);

    const BlockKind& blockKind() const { return blockKind_; }
    // The texture names the pictures show now (with "_c" when they were built colour-blind).
    QString textureName() const { return texture_; }
    QString selectedTextureName() const { return textureSelected_; }
    display::Image* selectedImage() const { return selected_; }

    void setHidden(bool hidden) override;
    // The block shows another kind: its pictures are built again and the selected look comes
    // up; then it goes after 400 ms (animateUnselect), at once, or stays (not playUnselect).
    void shiftColorTo(const BlockKind& kind, bool playUnselect = true, bool animateUnselect = true);
    // Whether the record is a wildcard, for the pictures built from now on: a block made a
    // wildcard after its view came (the random wildcards at the start) shows the wildcard's own
    // pictures, which have no colour-blind variant.
    void setWildcard(bool isWildcard) { isWildcard_ = isWildcard; }
    bool isWildcard() const { return isWildcard_; }
    void playBlockSelect();
    void playBlockUnselect();
    // The view shrinks to nothing around its centre.
    void playRemove(std::function<void(Block*)> done) override;

    static constexpr double SELECT_SECONDS = 0.2;
    static constexpr double SELECT_GROWTH = 1.1;
    static constexpr double UNSELECT_SECONDS = 0.3;
    static constexpr qint64 SHIFT_UNSELECT_MS = 400;

private:
    void addElements();
    BlockKind blockKind_;
    bool isWildcard_;
    BoardLook look_;
    QString texture_;
    QString textureSelected_;
    display::Image* selected_ = nullptr;
};
