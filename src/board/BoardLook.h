#pragma once
// What the board's views take from the game above them, handed in by whoever puts the board on
// screen: the player's colour-blind switch (read anew each time a block builds its pictures) and
// the particle effects of the hub. Either may be left empty: no colour-blind pictures, no
// particles.
#include <QPointF>
#include <QString>
#include <functional>

struct BoardLook {
    std::function<bool()> colorblind;
    // name, centre in stage pixels, scale, seconds
    std::function<void(const QString&, QPointF, double, double)> particle;

    bool isColorblind() const { return colorblind && colorblind(); }
};
