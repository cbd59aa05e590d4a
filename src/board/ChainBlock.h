#pragma once
// A chain rock: it breaks only from its broken side and shakes when hit from another.
#include "board/Block.h"

class ChainBlock : public Block {
public:
    // side: the side it breaks from ('t', 'r', 'b', 'l'), which names its picture.
    ChainBlock(char side, double size);

    static QString textureFor(char side);
    // Swings 10 degrees and back, three times, in 0.6 s.
    void playShake();
    void playRemove(std::function<void(Block*)> done) override;

    static constexpr double SHAKE_DEGREES = 10;
    static constexpr double SHAKE_SWING_SECONDS = 0.1;
    static constexpr int SHAKE_SWINGS = 6;
};
