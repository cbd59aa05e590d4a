/*
 * Turns elapsed milliseconds into a frame index and hands that frame's texture to Image, which
 * draws it. Each ENTER_FRAME event carries the time passed and drives advanceTime(); time left
 * over stays in frameTime_ for the next call, so playback speed does not hang on the stage's frame
 * rate.
 */
#include "platform/display/MovieClip.h"

#include <QPointer>
#include <algorithm>

namespace display {

MovieClip::MovieClip(std::vector<TexturePtr> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()), frames_(std::move(frames)), fps_(fps > 0 ? fps : 12) {
    addEventListener(ENTER_FRAME, [this](const Event& e) { advanceTime(e.data.toDouble()); });
}

void MovieClip::addFrame(TexturePtr texture) {
    frames_.push_back(std::move(texture));
    if (frames_.size() == 1) {
        setTexture(frames_.front());
        // setTexture() keeps the present size, which starts at 0 by 0 for a clip built without
        // frames.
        readjustSize();
    }
}

void MovieClip::setCurrentFrame(int frame) {
    // std::clamp needs an upper bound of at least 0, which an empty clip cannot give.
    if (frames_.empty()) return;
    current_ = std::clamp(frame, 0, numFrames() - 1);
    frameTime_ = 0;
    setTexture(frames_[current_]);
}

void MovieClip::setFps(double fps) {
    if (fps > 0) fps_ = fps;
}

void MovieClip::play() {
    playing_ = true;
}
void MovieClip::pause() {
    playing_ = false;
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

bool MovieClip::isComplete() const {
    return !loop_ && current_ == numFrames() - 1 && frameTime_ >= 1000.0 / fps_;
}

double MovieClip::totalTimeMs() const {
    return numFrames() * 1000.0 / fps_;
}

void MovieClip::advanceTime(double ms) {
    if (!playing_ || frames_.empty() || ms <= 0) return;
    const double perFrame = 1000.0 / fps_;
    const int before = current_;
    QPointer<MovieClip> self(this);
    frameTime_ += ms;
    // At 12 fps a frame lasts 83.3 ms, so 200 ms from a fresh frame moves on two and keeps 33.3.
    while (frameTime_ >= perFrame) {
        if (current_ == numFrames() - 1) {
            if (!loop_) {
                // Holds exactly one full frame, which isComplete() tests for.
                frameTime_ = perFrame;
                playing_ = false;
                if (current_ != before) setTexture(frames_[current_]);
                dispatchEventWith(COMPLETE);
                return;
            }
            frameTime_ -= perFrame;
            current_ = 0;
            dispatchEventWith(COMPLETE);
            if (!self || !playing_) return; // a listener stopped or dropped the clip
            continue;
        }
        frameTime_ -= perFrame;
        ++current_;
    }
    if (current_ != before) setTexture(frames_[current_]);
}

void MovieClip::dispose() {
    frames_.clear();
    Image::dispose();
}

} // namespace display
