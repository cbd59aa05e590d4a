#pragma once
// The start-up animation (three swelling dots, the clip "preloading" of the loading atlas), shown
// on the black preloader and on the loading view. The clip is built when started on the display
// and dropped, with its frames, when stopped: the loading view waits hidden for the whole game and
// holds none of the atlas meanwhile. When the atlas is missing it stays empty and start and stop
// do nothing.
#include "core/MainView.h"

#include <QStringList>

namespace display {
class MovieClip;
}

class PreLoading : public MainView {
public:
    static constexpr double FPS = 60;
    static inline const QString CLIP = QStringLiteral("preloading_");

    // x, y and scale in stage pixels (the caller applies the stage scale).
    PreLoading(double x, double y, double scale);

    void startLoading();
    void stopLoading();
    bool isPlaying() const;
    display::MovieClip* clip() const { return clip_; }

    void dispose() override;

private:
    void build();
    void dropClip();
    double x_, y_, scale_;
    display::MovieClip* clip_ = nullptr;
    bool wantPlaying_ = false;
    QStringList usedTextures_;
};
