#pragma once
// A fire. One of the layout shows at once; one that spread in bursts into the cell (a particle
// effect) and then fades in.
#include "board/Block.h"
#include "board/BoardLook.h"

class FireBlock : public Block {
public:
    FireBlock(double side, bool isInit, const BoardLook& look);

    // Runs on the turn after the view joined the stage.
    void playExplosion();

    static inline const QString PARTICLE = QStringLiteral("bomb_particle");
    static constexpr double PARTICLE_SCALE = 0.4;
    static constexpr double PARTICLE_SECONDS = 0.4;
    static constexpr double FADE_DELAY = 0.1;
    static constexpr double FADE_SECONDS = 0.3;

private:
    bool isInit_;
    BoardLook look_;
};
