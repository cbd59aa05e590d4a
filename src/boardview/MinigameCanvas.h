#pragma once
// What the board shows above its background: every block view, every chain line and every pulse,
// in five layers from the bottom: the lines (one batch), the ground (colour shifts, water, fire),
// the coloured blocks, the pulses, and the overlays (ice, crosses, locks, rocks, anchors, bombs,
// portals), so lines run beneath the blocks and every overlay covers its cell's block.
//
// Views and lines are filed under the id the board gave their record or line; pulses get ids of
// the canvas's own, from 1. An id nothing is filed under does nothing. The canvas stands at the
// board's origin: board coordinates are canvas coordinates, the cell (c, r) has its corner at
// (c × pitch, r × pitch).
#include "board/BlockKind.h"
#include "board/BoardLook.h"
#include "board/BoardRecord.h"
#include "platform/display/Sprite.h"

#include <QColor>
#include <QPolygonF>
#include <optional>
#include <vector>

class Block;
class LineBatch;
class PlayingField;
namespace display {
class Image;
}

class MinigameCanvas : public display::Sprite {
public:
    static constexpr double LINE_SIZE = 8; // design pixels, times the vertical stage scale
    static constexpr double PULSE_SECONDS = 0.6;
    static constexpr double PULSE_GROWTH = 2.3;

    MinigameCanvas(double size, double padding, const BoardLook& look);
    ~MinigameCanvas() override;

    // The chain line width: LINE_SIZE times the vertical stage scale.
    static double lineSize();

    // ---- lines, by the board's line id; end points in whole pixels ----
    void addLine(int id, int fromX, int fromY, int toX, int toY, QRgb color);
    void moveLineTo(int id, int toX, int toY);
    void replaceLine(int id, QRgb color);
    void removeLine(int id);
    void removeLines();
    // The loose line from the chain's last block to the finger, drawn above the fixed lines.
    void setActiveLine(int fromX, int fromY, int toX, int toY, QRgb color);
    void moveActiveLineTo(int toX, int toY);
    void removeActiveLine();
    bool hasActiveLine() const { return activeLine_.has_value(); }
    int lineCount() const { return int(lines_.size()); }
    // A line's corners (four, or none when its ends meet), for the tests and the floor.
    QPolygonF linePolygon(int id) const;

    // ---- block views, by the record's id ----
    // The view of record `index`, filed under its id in the layer of its kind and centred on its
    // cell; false when the record has no id.
    bool addBlock(const PlayingField& board, int index);
    // Forgets the view at once; it leaves its layer now, or when its removal effect ends
    // (animated). False when the id is unknown.
    bool removeBlock(int id, bool animated = true);
    // Puts the view on the cell whose corner is (toX, toY), cut to whole pixels.
    void moveBlockTo(int id, double toX, double toY);
    Block* getBlockElement(int id) const;
    // The centre of a block whose cell corner is at x (or y).
    double getRealElementX(double x) const { return x + size_ / 2 + padding_ / 2; }
    double getRealElementY(double y) const { return y + size_ / 2 + padding_ / 2; }
    // Coloured blocks only; isWildcard: the record's, as it is now.
    void shiftColorTo(int id, const BlockKind& kind, bool isWildcard, bool playUnselect = true,
                      bool animateUnselect = true);
    void playBlockSelect(int id);
    void playBlockUnselect(int id);
    int blockCount() const { return int(blocks_.size()); }

    // ---- pulses ----
    // A square of the block's plain picture, tinted in its colour, over the block: its id, or -1
    // without such a block.
    int addAnimation(int blockId, double size, double alpha);
    void updateAnimation(int id, double size, double alpha);
    void removeAnimation(int id);
    // A pulse that grows to PULSE_GROWTH times the block and fades in PULSE_SECONDS, then goes;
    // nothing while one runs over that block.
    void startPulse(int blockId);
    int animationCount() const { return int(animations_.size()); }

    display::Sprite* lineLayer() const { return lineLayer_; }
    display::Sprite* groundLayer() const { return groundLayer_; }
    display::Sprite* blockLayer() const { return blockLayer_; }
    display::Sprite* animationLayer() const { return animationLayer_; }
    display::Sprite* overlayLayer() const { return overlayLayer_; }

private:
    struct LineEntry {
        int id = 0;
        int fromX = 0, fromY = 0, toX = 0, toY = 0;
        double size = 0;
        QColor color;
        QPolygonF element;
    };
    struct BlockEntry {
        int id = 0;
        RecordKind kind = RecordKind::Default;
        Block* element = nullptr;
        int x = 0, y = 0; // the cell corner
        bool wasHidden = false;
        BlockKind blockKind;
        QString texture; // the plain picture, which a pulse shows
    };
    struct PulseEntry {
        int id = 0;
        int blockId = 0;
        display::Image* element = nullptr;
        double size = 0, alpha = 1;
    };
    void setLinePos(LineEntry& line) const;
    void renderLines();
    LineEntry* line(int id);
    BlockEntry* block(int id);
    const BlockEntry* block(int id) const;
    display::Sprite* layerFor(RecordKind kind) const;

    double size_, padding_;
    BoardLook look_;
    std::vector<LineEntry> lines_;
    std::optional<LineEntry> activeLine_;
    std::vector<BlockEntry> blocks_;
    std::vector<PulseEntry> animations_;
    int nextAnimationId_ = 1;
    display::Sprite* lineLayer_ = nullptr;
    LineBatch* lineBatch_ = nullptr;
    display::Sprite* groundLayer_ = nullptr;
    display::Sprite* blockLayer_ = nullptr;
    display::Sprite* animationLayer_ = nullptr;
    display::Sprite* overlayLayer_ = nullptr;
};
