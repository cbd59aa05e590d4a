#pragma once
// The typing indicator's pen: a pen that writes, or an eraser that rubs out what was typed. At
// most one of the two is visible and moving at a time.
#include "core/MainView.h"

namespace display {
class Image;
}

class Writing : public MainView {
public:
    static constexpr double SIZE = 50; // design px, times stageScaleY

    Writing();
    bool isBusy() const;
    void playWriting();
    void playCancel();
    void stopWriting();
    bool isWritingShown() const;
    bool isCancelShown() const;
    display::Image* writer() const { return writer_; }
    display::Image* eraser() const { return eraser_; }

private:
    void play(display::Image* on, display::Image* off, double swing);
    display::Image* writer_ = nullptr;
    display::Image* eraser_ = nullptr;
    double writerX_ = 0, eraserX_ = 0;
};
