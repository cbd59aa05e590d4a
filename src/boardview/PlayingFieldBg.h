#pragma once
// What the board shows beneath its canvas: a dark glass square on every position of the layout
// (an empty one where the layout has no cell), and the water that fills cells during the level.
// Water fills come one after another: one that flows in from a side grows from that side in
// 0.3 s and lets the next start after 180 ms; water of the layout stands at once. Fills stay
// until the board goes. Nothing here takes touches.
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

#include <QColor>
#include <QString>
#include <deque>
#include <vector>

class PlayingFieldBg : public display::Sprite {
public:
    static constexpr double WATERBLOCK_ANIMATION_SPEED = 0.3; // s
    static constexpr qint64 WATERBLOCK_NEXT_MS = 180;
    static constexpr double WATER_ALPHA = 0.6;
    static constexpr double CELL_SHADE_ALPHA = 0.6;

    PlayingFieldBg();

    // One background square, its corner at (startX, startY).
    void addBg(double startX, double startY, double size, bool isEmpty = false);
    // Queues a water fill of the cell whose corner is (x, y); direction "top", "bottom", "left",
    // "right" (the way it grows) or empty for one that stands at once.
    void addWaterblock(double x, double y, double size, QRgb color, const QString& direction = QString());

    int cellCount() const { return int(cells_.size()); }
    // Fills that have started, in order; the pending ones wait in the queue.
    display::Sprite* waterLayer() const { return waterLayer_; }
    int pendingWaterCount() const { return int(queue_.size()); }

private:
    struct Fill {
        double x = 0, y = 0, size = 0;
        QColor color;
        QString direction;
    };
    void processWaterblockQueue();
    display::Sprite* cellLayer_ = nullptr;
    display::Sprite* waterLayer_ = nullptr;
    std::vector<display::DisplayObject*> cells_;
    std::deque<Fill> queue_;
    bool filling_ = false;
    timekeeping::Timer nextTimer_;
};
