#pragma once
// A flip-book: an image that shows its frames one after another at a frame rate, advanced by
// the stage's frames while it is on stage (or by advanceTime). Dispatches "complete" each time
// it reaches the end; without loop it then stops on the last frame.
#include "platform/display/Image.h"

#include <vector>

namespace display {

class MovieClip : public Image {
public:
    static inline const QString COMPLETE = QStringLiteral("complete");

    explicit MovieClip(std::vector<TexturePtr> frames, double fps = 12);

    void addFrame(TexturePtr texture);
    int numFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    void setCurrentFrame(int frame);
    double fps() const { return fps_; }
    void setFps(double fps);
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }

    void play();
    void pause();
    void stop(); // pauses and goes back to the first frame
    bool isPlaying() const { return playing_; }
    // At the last frame, not looping, with no time left in it.
    bool isComplete() const;
    double totalTimeMs() const;

    // Moves the clip on by ms of play.
    void advanceTime(double ms);

    void dispose() override;

private:
    std::vector<TexturePtr> frames_;
    double fps_;
    bool loop_ = true;
    bool playing_ = true;
    int current_ = 0;
    double frameTime_ = 0; // ms spent in the current frame
};

} // namespace display
